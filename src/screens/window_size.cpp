// The window's drawing area, taken at start-up and again whenever it changes.
#include "screens/window_size.h"

#include "graphics/graphics.h"
#include "state/state.h"

void take_window_size() {
    layout.maxx = getmaxwidth() + 2;
    layout.maxy = getmaxheight() + 25;
}

bool window_resized() {
    if (!isresized()) return false;
    clearresized();
    take_window_size();
    cleardevice();
    return true;
}
