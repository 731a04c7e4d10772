// Which window the game opens: a native Wayland window where a compositor
// answers, else the X window; SDL_VIDEODRIVER=x11, the setting players
// know, keeps it on X.
#include <cstdlib>
#include <cstring>

#include "graphics/display.h"
#include "graphics/quit_signals.h"
#include "graphics/wayland/connection.h"
#include "graphics/wayland/wayland_display.h"

namespace gfx {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Neither a compositor nor an X server to open a window on: the game is
// told so when it opens its display, after the checks that come before it.
class NoDisplay final : public Display {
public:
    void connect() override { record_ending(Ending::cannot_open, Failure::no_display_server); }
    Size screen_size() override { return {}; }
    PixelBuffer open(int, int, const char*) override {
        connect();
        return {};
    }
    void close() override {}
    void present(const Rect*, int) override {}
    void pump(InputState&, bool) override {}
    void sleep_ms(int) override {}
};

}  // namespace

std::unique_ptr<Display> make_window_display() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) return make_x11_display();
    // The connection that answered is the window's: a second one would
    // cost the compositor's answer again.
    if (wl_display* answered = wl::answering_compositor()) return make_wayland_display(answered);
    if (set("DISPLAY")) return make_x11_display();
    return std::make_unique<NoDisplay>();
}

}  // namespace gfx
