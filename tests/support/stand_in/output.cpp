// The stand-in's one output: its mode in pixels and its whole scale, told
// again to every client bound to it when a test changes them.
#include <wayland-server-protocol.h>

#include <algorithm>

#include "support/stand_in/state.h"

namespace xtest::stand_in {
namespace {

void bind_output(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wl_output_interface requests = {.release = destroy};
    auto* st = static_cast<State*>(data);
    wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(output, &requests, st, [](wl_resource* r) {
        std::erase(static_cast<State*>(wl_resource_get_user_data(r))->outputs, r);
    });
    st->outputs.push_back(output);
    st->send_output(output);
}

}  // namespace

void offer_output(State& st) { wl_global_create(st.display, &wl_output_interface, 2, &st, bind_output); }

void State::send_output(wl_resource* output) {
    wl_output_send_geometry(output, 0, 0, 600, 340, WL_OUTPUT_SUBPIXEL_UNKNOWN, "stand-in", "stand-in",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, screen.width, screen.height, 60000);
    if (wl_resource_get_version(output) >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(output, screen.scale);
    if (wl_resource_get_version(output) >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(output);
}

}  // namespace xtest::stand_in
