// The native Wayland window back end, and whether a compositor answers.
#pragma once

#include <memory>

#include "graphics/display.h"

namespace gfx {

std::unique_ptr<Display> make_wayland_display();

}  // namespace gfx
