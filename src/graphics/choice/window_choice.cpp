// Which window the game opens: the one back end that suits the desktop.
#include "graphics/display.h"

namespace gfx {

std::unique_ptr<Display> make_window_display() { return make_sdl_display(); }

}  // namespace gfx
