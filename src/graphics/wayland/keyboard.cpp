// The keyboard (see keyboard.h).
#include "graphics/wayland/keyboard.h"

#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "graphics/key_codes.h"
#include "graphics/wayland/let_go.h"

namespace gfx::wl {
namespace {

// Turns the compositor's key events into the game's byte codes and pushes them to the InputQueue.
// The keymap event builds state_, modifiers events keep it current, and a press is looked up in it
// through codes_of() and key_codes(). A press that may repeat also arms a timer; whoever polls
// repeat_fd() calls repeat(), which pushes the held key's codes again. Until a keymap has arrived
// there is no state_, and presses are ignored.
int extended_code(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_Up: case XKB_KEY_KP_Up: return key_code::up;
    case XKB_KEY_Left: case XKB_KEY_KP_Left: return key_code::left;
    case XKB_KEY_Right: case XKB_KEY_KP_Right: return key_code::right;
    case XKB_KEY_Down: case XKB_KEY_KP_Down: return key_code::down;
    case XKB_KEY_Home: case XKB_KEY_KP_Home: return key_code::home;
    case XKB_KEY_Prior: case XKB_KEY_KP_Prior: return key_code::page_up;
    case XKB_KEY_End: case XKB_KEY_KP_End: return key_code::end;
    case XKB_KEY_Next: case XKB_KEY_KP_Next: return key_code::page_down;
    case XKB_KEY_Insert: case XKB_KEY_KP_Insert: return key_code::insert;
    case XKB_KEY_Delete: case XKB_KEY_KP_Delete: return key_code::del;
    default: break;
    }
    // The function keys' symbols are consecutive: F3 gives f1 + 2, while F11 falls through to -1.
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F10) return key_code::f1 + static_cast<int>(sym - XKB_KEY_F1);
    return -1;
}

int plain_code(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_Escape: return key_code::esc;
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return key_code::enter;
    case XKB_KEY_BackSpace: return key_code::backspace;
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return key_code::tab;
    default: return -1;
    }
}

}  // namespace

std::vector<std::int8_t> key_codes(xkb_keysym_t sym, const char* utf8) {
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return {static_cast<std::int8_t>('0' + (sym - XKB_KEY_KP_0))};
    // Keypad 5 with NumLock off stands for no key.
    if (sym == XKB_KEY_KP_Begin) return {};
    // Named keys are tried before the text, because Enter or Escape also yield control characters
    // as text, which the ASCII filter below would drop.
    if (const int code = plain_code(sym); code >= 0) return {static_cast<std::int8_t>(code)};
    // Two entries for one key: the extended mark, then the code that tells which key it was.
    if (const int code = extended_code(sym); code >= 0) return {key_code::extended, static_cast<std::int8_t>(code)};
    std::vector<std::int8_t> codes;
    for (const char* p = utf8; p != nullptr && *p != '\0'; ++p) {
        // Plain char may be signed, so the range test needs the unsigned value. The two bytes of
        // "ă", 0xC4 and 0x83, both fall outside it.
        const auto byte = static_cast<unsigned char>(*p);
        // Bytes of other characters (UTF-8 sequences) are not ASCII: dropped.
        if (byte >= 0x20 && byte < 0x7F) codes.push_back(static_cast<std::int8_t>(byte));
    }
    return codes;
}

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

std::vector<std::int8_t> Keyboard::codes_of(std::uint32_t code) const {
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
    // xkbcommon ends the text with a null and cuts it to the buffer.
    char text[16] = {};
    xkb_state_key_get_utf8(state_, code, text, sizeof text);
    return key_codes(sym, text);
}

void Keyboard::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    auto* k = static_cast<Keyboard*>(data);
    if (k->state_ == nullptr) return;
    const std::uint32_t code = key + 8;  // evdev to XKB
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        // Only the repeating key's release stops the timer: hold A, press B, let go of A, and B
        // goes on repeating.
        if (code == k->held_) k->stop_repeat();
        return;
    }
    const std::vector<std::int8_t> codes = k->codes_of(code);
    if (!codes.empty()) k->queue_->push_keys(codes);
    // Any press ends the older repeat, even one without codes, such as Shift. The new key repeats
    // only if the keymap allows it.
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
    // The read yields the number of periods since the last one and resets it, so the descriptor
    // stops polling as ready.
    if (timer_ < 0 || ::read(timer_, &periods, sizeof periods) != sizeof periods) return;
    if (held_ == 0 || state_ == nullptr) return;
    const std::vector<std::int8_t> codes = codes_of(held_);
    // Late calls catch up, 3 periods pushing the codes 3 times, but a long stall is cut at 64 so
    // it cannot flood the queue.
    for (std::uint64_t i = 0; i < periods && i < 64; ++i) queue_->push_keys(codes);
}

}  // namespace gfx::wl
