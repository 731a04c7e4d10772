// The seat's keyboard: the compositor's keymap through xkbcommon, keys
// turned into the game's codes as on X, and key repeat timed by the game
// from the compositor's repeat_info (a compositor sends no repeats).
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "graphics/input_queue.h"

namespace gfx::wl {

class Keyboard {
public:
    ~Keyboard() { release(); }
    void attach(wl_seat* seat, InputQueue* queue);
    void release();
    // The timer that fires while a key repeats (-1 without a keyboard).
    int repeat_fd() const { return timer_; }
    // The timer fired: the held key's codes again, once per period passed.
    void repeat();

private:
    static void keymap(void*, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size);
    static void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*);
    static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*);
    static void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state);
    static void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                          std::uint32_t locked, std::uint32_t group);
    static void repeat_info(void*, wl_keyboard*, std::int32_t rate, std::int32_t delay);
    // The held key `code` repeats after the delay, at the rate.
    void start_repeat(std::uint32_t code);
    void stop_repeat();

    wl_keyboard* keyboard_ = nullptr;
    InputQueue* queue_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    int timer_ = -1;
    int rate_ = 25;    // repeats a second, 0 for none
    int delay_ = 600;  // ms before the first
    std::uint32_t held_ = 0;  // the repeating key (evdev code + 8), 0 for none
};

}  // namespace gfx::wl
