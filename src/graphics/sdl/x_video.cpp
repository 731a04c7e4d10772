// SDL's video on X alone (see x_video.h).
#include "graphics/sdl/x_video.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console_message.h"
#include "graphics/quit_signals.h"

namespace gfx::sdl {
namespace {

// SDL joins the session bus as it starts (to keep the screen awake, and for
// input methods), and where no bus is named libdbus autolaunches one:
// dbus-launch and a dbus-daemon that outlive the game. The game needs no bus,
// so where the session has none it is given an address libdbus refuses at
// once. A user session's bus is left as it is: joining it starts nothing.
void keep_from_launching_a_bus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return;
    }
    // The bus a user session keeps at $XDG_RUNTIME_DIR/bus, which libdbus
    // takes when no address is named, if it is our own socket.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime != nullptr && *runtime == '/' && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == getuid()) {
        return;
    }
    // Kept for the whole run: SDL may look for the bus again later, and the
    // game starts no program that would inherit it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

[[noreturn]] void end(const std::string& text) {
    console::message(text);
    SDL_Quit();
    gfx::end_game(Ending::cannot_open);
}

}  // namespace

void start_x_video() {
    // The window framebuffer is shown through shared memory; the
    // accelerated path would load the whole GL stack for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Ctrl+C and kill act on the game as on any console program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A Sudoku left open must not keep the screen from blanking: the
    // desktop's screen saver and power settings apply as to any window.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click that brings the window to the front also counts, as the
    // player expects from a button.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // X only, whatever SDL_VIDEODRIVER says (desktops set it for other
    // programs): SDL's Wayland window has no framebuffer without GL, and
    // without an X server SDL would fall back to an invisible window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    keep_from_launching_a_bus();
    // SDL opens an X input method, and Xlib's reads the locale's whole table
    // of compose sequences (6,000 lines for UTF-8 locales): half of SDL's
    // start, 11 ms. The window takes digits and the keys that move and end,
    // none of which is composed, so the table is left empty.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // SDL's X driver fails to start only when no X server answers.
    const char* display = std::getenv("DISPLAY");
    const char* why = display == nullptr || *display == '\0' ? "DISPLAY nu este setat" : "cel din DISPLAY nu raspunde";
    end(std::string("jocul are nevoie de un server X (Xwayland pe un desktop Wayland), dar ") + why);
}

void fail_to_open() {
    const std::string reason = SDL_GetError();
    end("nu se poate deschide ecranul grafic" + (reason.empty() ? std::string() : " (" + reason + ")"));
}

}  // namespace gfx::sdl
