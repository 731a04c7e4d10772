// The native Wayland window back end.
#pragma once

#include <wayland-client.h>

#include <memory>

#include "graphics/display.h"

namespace gfx {

// On `answered`, a connection from wl::answering_compositor() that it takes
// over (null: it connects itself).
std::unique_ptr<Display> make_wayland_display(wl_display* answered = nullptr);

}  // namespace gfx
