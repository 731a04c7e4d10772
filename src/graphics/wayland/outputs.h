// The compositor's outputs: each one's pixels (its current mode, turned as
// the output is) and its whole scale, as wl_output tells them.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/display.h"

namespace gfx::wl {

class Outputs;

struct Output {
    Outputs* list = nullptr;
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's name of the global
    Size pixels;             // the current mode, as wide and high as the output shows it
    int scale = 1;           // wl_output.scale
    Size mode;               // the current mode as told, before any turn
    bool turned = false;     // shown a quarter turn round (portrait)
    bool done = false;       // its first description is complete
    // What changed since the last done event.
    bool changed = false;
};

class Outputs {
public:
    ~Outputs() { clear(); }
    void clear();
    void bind(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    // The global `name` went away; true when it was an output.
    bool remove(std::uint32_t name);
    Output* find(wl_output* output);
    // The output a new window is likely to appear on: the first described.
    const Output* first() const;
    // Whether an output has this whole scale; the most pixels one of
    // `among` (of all, where it is empty) has across and down (none while
    // no such output is described).
    bool has_scale(int scale) const;
    Size most_pixels(const std::vector<wl_output*>& among = {}) const;
    // Called after an output's description changed (its done event).
    std::function<void(const Output&)> on_change;

private:
    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace gfx::wl
