// The outputs (see outputs.h).
#include "graphics/wayland/outputs.h"

#include <algorithm>

namespace gfx::wl {
namespace {

void geometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              const char*, const char*, std::int32_t transform) {
    // The odd transforms turn the output a quarter round, flipped or not.
    static_cast<Output*>(data)->turned = (transform & 1) != 0;
}

void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) static_cast<Output*>(data)->mode = {width, height};
}

void scale(void* data, wl_output*, std::int32_t factor) {
    auto* out = static_cast<Output*>(data);
    if (out->scale != factor) out->changed = true;
    out->scale = factor > 0 ? factor : 1;
}

void name(void*, wl_output*, const char*) {}
void description(void*, wl_output*, const char*) {}

void done(void* data, wl_output*) {
    auto* out = static_cast<Output*>(data);
    const Size pixels = out->turned ? Size{out->mode.height, out->mode.width} : out->mode;
    if (out->pixels != pixels) out->changed = true;
    out->pixels = pixels;
    const bool first_time = !out->done;
    out->done = true;
    if (!out->changed && !first_time) return;
    out->changed = false;
    if (out->list->on_change) out->list->on_change(*out);
}

const wl_output_listener listener = {geometry, mode, done, scale, name, description};

}  // namespace

void Outputs::clear() {
    for (auto& out : outputs_) wl_output_destroy(out->output);
    outputs_.clear();
}

void Outputs::bind(wl_registry* registry, std::uint32_t global, std::uint32_t version) {
    auto out = std::make_unique<Output>();
    out->list = this;
    out->name = global;
    // Version 2 brings the scale and done events; capping there means name and description, which
    // came later, are never sent.
    out->output = static_cast<wl_output*>(
        wl_registry_bind(registry, global, &wl_output_interface, std::min<std::uint32_t>(version, 2)));
    wl_output_add_listener(out->output, &listener, out.get());
    outputs_.push_back(std::move(out));
}

bool Outputs::remove(std::uint32_t global) {
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if ((*it)->name != global) continue;
        // The proxy goes before its Output, so no event can reach freed memory.
        wl_output_destroy((*it)->output);
        outputs_.erase(it);
        return true;
    }
    return false;
}

Output* Outputs::find(wl_output* output) {
    for (auto& out : outputs_)
        if (out->output == output) return out.get();
    return nullptr;
}

const Output* Outputs::first() const {
    // An output still waiting for its first done event is passed over.
    for (const auto& out : outputs_)
        if (out->done) return out.get();
    return nullptr;
}

bool Outputs::has_scale(int scale) const {
    return std::any_of(outputs_.begin(), outputs_.end(),
                       [&](const auto& out) { return out->done && out->scale == scale; });
}

Size Outputs::most_pixels(const std::vector<wl_output*>& among) const {
    Size most;
    for (const auto& out : outputs_) {
        if (!out->done) continue;
        if (!among.empty() && std::find(among.begin(), among.end(), out->output) == among.end()) continue;
        most = {std::max(most.width, out->pixels.width), std::max(most.height, out->pixels.height)};
    }
    return most;
}

}  // namespace gfx::wl
