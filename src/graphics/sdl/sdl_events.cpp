// The game's window's event loop: SDL's events taken as cheaply as the X
// connection allows, the waits for them, and the keys and pointer turned into
// the input the game is handed.
#include <SDL.h>
#include <poll.h>

#include <deque>

#include "graphics/display.h"
#include "graphics/quit_signals.h"
#include "graphics/sdl/sdl_display.h"
#include "graphics/sdl/x_window.h"

namespace gfx {

// Input reaches the game as on the headless display: one change at a
// time, the next only when the game has seen the last and would wait.
// Events that come together (a move and a press in one batch) are then
// seen in their order, each by the polling pass it belongs to.
// A look without a wait hands nothing over, so it takes only the events
// already read from the X connection: the game looks a dozen times or
// more for each event that comes, and a read of the connection for each
// look was most of what a pointer move cost. The wait reads it.
void SdlDisplay::pump(InputState& input, bool wait) {
    take_events(false);
    if (!wait) {
        return;
    }
    while (!queue_.pending(input)) {
        wait_for_event();
        take_events(true);
    }
    queue_.deliver(input);
}

bool SdlDisplay::input_pending(const InputState& input) {
    take_events(true);
    return queue_.pending(input);
}

void SdlDisplay::sleep_ms(int milliseconds) {
    SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 0);
}

void SdlDisplay::quit_now() {
    // The close box ends the game at once; nothing is saved.
    SDL_Quit();
    gfx::end_game(Ending::closed);
}

// A pointer position in window pixels as the game's logical pixel: the
// one drawn there (floor(screen / s) at whole factors), through the
// picture's place on the window.
int SdlDisplay::to_logical_x(int window) const { return placement_.scale.logical_at(window - placement_.x); }
int SdlDisplay::to_logical_y(int window) const { return placement_.scale.logical_at(window - placement_.y); }

// Handles every pending event: window events at once, input into the
// queue the game is handed its changes from. With `read`, it first reads
// what has come on the X connection; without, it costs no system call
// when nothing was read before.
void SdlDisplay::take_events(bool read) {
    // When the X connection has nothing new, this costs at most one
    // system call instead of the dozen of SDL's own look.
    if (XEventsQueued(x_, read ? QueuedAfterReading : QueuedAlready) == 0 &&
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event event;
    bool monitors_changed = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (monitors_.changed(event)) {
            monitors_changed = true;
        } else {
            handle(event);
        }
    }
    // With no window manager, the window follows its monitor itself;
    // its new size comes back as a size change.
    if (monitors_changed && window_ != nullptr) {
        monitors_.refit();
    }
}

// Maps the window and waits for the X server to map it, as SDL's own
// showing does, but with the game's close request and quit signals
// answered meanwhile. A window manager may never map it (openbox loses
// the windows mapped while it starts); SDL's wait would then leave the
// game deaf to Ctrl+C, to the logout's signal and to the close box for
// good. A quit signal ends the wait; the layer answers it once the
// window is open.
void SdlDisplay::show_on_x() {
    XMapRaised(x_, x_window_);
    while ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0 && !gfx::quit_signal_waiting()) {
        sleep_until_x_event();
        take_events(true);
    }
    // As SDL does: with no window manager to give it the keyboard.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0 && !sdl::window_manager_running(x_)) {
        XSetInputFocus(x_, x_window_, RevertToNone, CurrentTime);
    }
}

// Sleeps until an event is there to take or a quit signal came (its
// pipe); costs no CPU meanwhile. Straight on the X connection: SDL's own
// wait answers every event that arrives during it with a wake-up message
// to itself.
void SdlDisplay::sleep_until_x_event() {
    if (XPending(x_) == 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
        pollfd wake[2] = {{ConnectionNumber(x_), POLLIN, 0}, {gfx::quit_signal_fd(), POLLIN, 0}};
        poll(wake, 2, -1);
    }
}

// Sleeps until an event is there to take; a quit signal is answered.
void SdlDisplay::wait_for_event() {
    sleep_until_x_event();
    // Events that came before a signal are taken first; the layer
    // answers it once the game has had them.
    if (XPending(x_) == 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
        gfx::answer_quit_signal();
    }
}

void SdlDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_now();
    case SDL_WINDOWEVENT:
        if (window_ == nullptr || event.window.windowID != SDL_GetWindowID(window_)) {
            return;
        }
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            quit_now();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && shown_) {
            present_all();
        }
        return;
    case SDL_KEYDOWN: {
        std::deque<std::int8_t> codes;
        keys_.key_down(event.key.keysym, codes);
        queue_.push_keys({codes.begin(), codes.end()});
        return;
    }
    case SDL_TEXTINPUT: {
        std::deque<std::int8_t> codes;
        keys_.text(event.text.text, codes);
        queue_.push_keys({codes.begin(), codes.end()});
        return;
    }
    case SDL_MOUSEMOTION: {
        queue_.push_move(to_logical_x(event.motion.x), to_logical_y(event.motion.y));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            queue_.push_press(to_logical_x(event.button.x), to_logical_y(event.button.y));
        }
        return;
    default:
        return;
    }
}

}  // namespace gfx
