// The keyboard (see keyboard.h).
#include "graphics/wayland/keyboard.h"

#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "graphics/let_go.h"
#include "graphics/xkb/key_symbols.h"

namespace gfx::wl {

void Keyboard::attach(wl_seat* seat, InputQueue* queue) {
    // A second attach does nothing until release() has cleared the keyboard.
    if (keyboard_ != nullptr) return;
    static const wl_keyboard_listener listener = {keymap, enter, leave, key, modifiers, repeat_info};
    queue_ = queue;
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // Non-blocking, so that repeat() returns at once when no period has passed.
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard_, &listener, this);
}

void Keyboard::release() {
    // The listener's source goes first, then the state before the keymap and context it was built
    // from.
    let_go(keyboard_, wl_keyboard_destroy);
    let_go(state_, xkb_state_unref);
    let_go(keymap_, xkb_keymap_unref);
    let_go(context_, xkb_context_unref);
    if (timer_ >= 0) ::close(timer_);
    timer_ = -1;
    held_ = 0;
}

void Keyboard::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* k = static_cast<Keyboard*>(data);
    // The descriptor belongs to the receiver, so it is closed on this path as well.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || k->context_ == nullptr) {
        ::close(fd);
        return;
    }
    // The mapping outlives its descriptor, which can therefore be closed straight away.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* map = xkb_keymap_new_from_string(k->context_, static_cast<const char*>(text),
                                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A keymap that does not compile leaves the previous one in use.
    if (map == nullptr) return;
    if (k->state_ != nullptr) xkb_state_unref(k->state_);
    if (k->keymap_ != nullptr) xkb_keymap_unref(k->keymap_);
    k->keymap_ = map;
    k->state_ = xkb_state_new(map);
    // The held code may mean another key in the new keymap.
    k->stop_repeat();
}

void Keyboard::enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}

// Without focus the key's release may never arrive, and the repeat would run on without end.
void Keyboard::leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) { static_cast<Keyboard*>(data)->stop_repeat(); }

void Keyboard::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    auto* k = static_cast<Keyboard*>(data);
    if (k->state_ == nullptr) return;
    const std::uint32_t code = key + 8;  // evdev to XKB
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        if (code == k->held_) k->stop_repeat();
        return;
    }
    const std::vector<std::int8_t> codes = xkb::key_codes(k->state_, code);
    if (!codes.empty()) k->queue_->push_keys(codes);
    k->stop_repeat();
    if (k->rate_ > 0 && !codes.empty() && xkb_keymap_key_repeats(k->keymap_, code) != 0) k->start_repeat(code);
}

void Keyboard::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                         std::uint32_t locked, std::uint32_t group) {
    auto* k = static_cast<Keyboard*>(data);
    if (k->state_ != nullptr) xkb_state_update_mask(k->state_, depressed, latched, locked, 0, 0, group);
}

void Keyboard::repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* k = static_cast<Keyboard*>(data);
    // A rate of 0 means no repeat, and key() checks it before start_repeat() divides by it.
    k->rate_ = rate > 0 ? rate : 0;
    k->delay_ = delay > 0 ? delay : 0;
    if (k->rate_ == 0) k->stop_repeat();
}

void Keyboard::start_repeat(std::uint32_t code) {
    held_ = code;
    itimerspec when{};
    when.it_value.tv_sec = delay_ / 1000;
    when.it_value.tv_nsec = (delay_ % 1000) * 1000000L;
    // An all-zero first expiry would disarm the timer, so a delay of 0 becomes one nanosecond.
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    // A rate of 25 gives 40,000,000 ns. A rate of 1 gives a whole second, which must go into
    // tv_sec since tv_nsec has to stay below 1,000,000,000.
    const long period = 1000000000L / rate_;
    when.it_interval.tv_sec = period / 1000000000L;
    when.it_interval.tv_nsec = period % 1000000000L;
    timerfd_settime(timer_, 0, &when, nullptr);
}

void Keyboard::stop_repeat() {
    held_ = 0;
    if (timer_ >= 0) {
        const itimerspec off{};
        timerfd_settime(timer_, 0, &off, nullptr);
    }
}

void Keyboard::repeat() {
    std::uint64_t periods = 0;
    if (timer_ < 0 || ::read(timer_, &periods, sizeof periods) != sizeof periods) return;
    if (held_ == 0 || state_ == nullptr) return;
    const std::vector<std::int8_t> codes = xkb::key_codes(state_, held_);
    for (std::uint64_t i = 0; i < periods && i < 64; ++i) queue_->push_keys(codes);
}

}  // namespace gfx::wl
