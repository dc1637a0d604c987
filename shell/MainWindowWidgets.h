#pragma once

class WebViewFactory;
struct MainWidgets;

// Builds the main window's frame widgets (title band, tabs, main area, side panel and its user
// box) into `w.window`, and makes the portal's web view at once so that its home page loads
// while the rest of the window is built.
void BuildMainWindowWidgets(MainWidgets &w, WebViewFactory *webViews);
