#pragma once

struct MainWidgets;

// Shows the video, or covers it with the placeholder picture whenever nothing plays.
// The video surface itself stays in place under the cover, so the player can always draw.
void ShowVideo(MainWidgets &w, bool show);
