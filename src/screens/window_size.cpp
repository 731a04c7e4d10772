// The window's drawing area, taken at start-up and again whenever it changes.
#include "screens/window_size.h"

#include "graphics/graphics.h"
#include "state/state.h"

void take_window_size() {
    layout.maxx = getmaxwidth() + window_frame_width;
    layout.maxy = getmaxheight() + window_frame_height;
}

bool window_resized() {
    if (!isresized()) return false;
    clearresized();
    take_window_size();
    // The one clearing of a new size: the new pixels came black, but a
    // screen may have drawn on them, for the old size, before this look.
    cleardevice();
    return true;
}
