// The window's drawing area, which every screen lays itself out for.
#pragma once

// layout.maxx and layout.maxy for the window as it is now: the whole screen,
// as the start-up opens it.
void take_window_size();

// Whether the window's size changed since the last look (its monitor did,
// or it went to another): then the new size is taken and the window cleared,
// and the caller draws its screen again from the game's state.
bool window_resized();
