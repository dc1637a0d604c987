#pragma once

struct MainWidgets;

// Shows the video, or covers it with the placeholder picture whenever nothing plays.
// The player's widget stays in place under the cover, only its picture hides.
void ShowVideo(MainWidgets &w, bool show);
