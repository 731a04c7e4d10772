// The screen's monitors (see monitors.h).
#include "graphics/x11/monitors.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/x11/connection.h"

namespace gfx::x11 {
namespace {

long overlap(int a1, int a2, int b1, int b2) { return std::max(0L, long{std::min(a2, b2)} - std::max(a1, b1)); }

bool holds(const Rect& box, int x, int y) { return x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h; }

}  // namespace

xcb_randr_get_monitors_cookie_t Monitors::ask(const Connection& connection) const {
    if (!connection.randr_offered) return {};
    return xcb_randr_get_monitors(connection.c, connection.root, 1);
}

void Monitors::take(const Connection& connection, xcb_randr_get_monitors_cookie_t asked) {
    list_.clear();
    if (connection.randr_offered && asked.sequence != 0) {
        // A server of RandR before 1.5 answers with an error.
        xcb_generic_error_t* error = nullptr;
        xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(connection.c, asked, &error);
        std::free(error);
        if (reply != nullptr && connection.randr) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t& m = *it.data;
                if (m.width > 0 && m.height > 0) list_.push_back({m.name, {m.x, m.y, m.width, m.height}});
            }
        }
        std::free(reply);
    }
    if (list_.empty()) {
        list_.push_back({0, {0, 0, connection.screen->width_in_pixels, connection.screen->height_in_pixels}});
    }
}

const Monitor* Monitors::under(int x, int y) const {
    for (const Monitor& m : list_) {
        if (holds(m.box, x, y)) return &m;
    }
    return list_.empty() ? nullptr : &list_.front();
}

const Monitor* Monitors::of_window(const Rect& box) {
    // Its own monitor while that is there, else the one under most of the
    // window; a window on none goes to the first.
    const Monitor* best = list_.empty() ? nullptr : &list_.front();
    long best_area = 0;
    for (const Monitor& m : list_) {
        if (fitted_ != 0 && m.name == fitted_) {
            best = &m;
            break;
        }
        const long area = overlap(box.x, box.x + box.w, m.box.x, m.box.x + m.box.w) *
                          overlap(box.y, box.y + box.h, m.box.y, m.box.y + m.box.h);
        if (area > best_area) {
            best = &m;
            best_area = area;
        }
    }
    if (best != nullptr) fitted_ = best->name;
    return best;
}

}  // namespace gfx::x11
