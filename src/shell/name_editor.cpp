// The name entry's line editor, one byte at a time.
// The editing codes, the 80-character limit, and a terminal's cursor keys
// turned into those codes.
#include "shell/name_editor.h"

#include <cstring>

#include "console/console.h"
#include "graphics/key_codes.h"

namespace {

// Console bytes that have no key code (key_code::del is an extended key).
constexpr int line_feed = 10;
constexpr int del = 127;

bool in(int byte, int low, int high) { return low <= byte && byte <= high; }

}  // namespace

bool NameEditor::feed(int byte) {
    if (ended_) return true;
    if (byte == console::end_of_input) {
        // Input that stops without a line feed ends the entry all the same.
        ended_ = true;
        return true;
    }
    decode(byte);
    return ended_;
}

void NameEditor::finish() {
    sir_[ltext_] = '!';
    ltext_ += 1;
}

// A terminal sends its cursor keys as ESC [ A..D or ESC O A..D; they become
// the extended codes of up, down, right and left that the editor knows.
// Every other sequence that starts the same way is dropped whole so none of
// it lands in the name:
//   ESC [ {0x20-0x3F} one final 0x40-0x7E   (control sequence)
//   ESC O one final 0x40-0x7E               (keypad and function keys)
// An ESC followed by anything else is a lone ESC, ignored like the other
// control bytes; what follows it is read as usual, so "ESC Ana" is "Ana".
// A byte that cannot continue a sequence ends it and is then read as any
// other byte, so a line feed always ends the entry and ESC ESC starts afresh.
void NameEditor::decode(int byte) {
    switch (escape_) {
    case Escape::none:
        if (byte == key_code::esc) {
            // After a 0 the ESC is the byte that decides, and it does
            // nothing: the 0 does not reach into the sequence it starts.
            after_zero_ = false;
            escape_ = Escape::esc;
            return;
        }
        edit(byte);
        return;
    case Escape::esc:
        escape_ = Escape::none;
        if (byte == '[') {
            escape_ = Escape::csi;
            csi_plain_ = true;
            return;
        }
        if (byte == 'O') {
            escape_ = Escape::ss3;
            return;
        }
        decode(byte);
        return;
    case Escape::csi:
        if (in(byte, 0x20, 0x3F)) {
            csi_plain_ = false;  // ESC [ 1 ; 5 D and such: not a bare cursor key
            return;
        }
        escape_ = Escape::none;
        if (in(byte, 0x40, 0x7E)) {
            if (csi_plain_) cursor_key(byte);
            return;
        }
        decode(byte);
        return;
    case Escape::ss3:
        escape_ = Escape::none;
        if (in(byte, 0x40, 0x7E)) {
            cursor_key(byte);
            return;
        }
        decode(byte);
        return;
    }
}

void NameEditor::cursor_key(int final_byte) {
    int code = 0;
    switch (final_byte) {
    case 'A': code = key_code::up; break;
    case 'B': code = key_code::down; break;
    case 'C': code = key_code::right; break;
    case 'D': code = key_code::left; break;
    default: return;  // another key: dropped
    }
    edit(key_code::extended);
    edit(code);
}

// One byte of the editing table. A typed character always goes to the end of
// the name; the editing position only says where backspace and delete remove.
void NameEditor::edit(int byte) {
    if (after_zero_) {
        // Only this byte decides; whatever it is, it is not read again below,
        // but a line feed still ends the entry.
        after_zero_ = false;
        if (byte == key_code::up) {
            std::memset(sir_, 0, sizeof sir_);
            ltext_ = 0;
            i_ = 0;
        } else if (byte == key_code::left) {
            if (i_ > 0) i_ -= 1;
        } else if (byte == key_code::right) {
            if (i_ < ltext_) i_ += 1;
        }
        if (byte == line_feed) ended_ = true;
        return;
    }
    if (byte == line_feed) {
        ended_ = true;
    } else if (in(byte, 32, 126) || (decoded_ && in(byte, 128, 255))) {
        // Past the 80th character the name is full: more are dropped.
        if (ltext_ < max_typed) {
            sir_[ltext_] = static_cast<char>(byte);
            ltext_ += 1;
            i_ += 1;
        }
    } else if (byte == key_code::backspace) {
        if (i_ > 0) {
            remove_at(i_ - 1);
            i_ -= 1;
        }
    } else if (byte == del) {
        if (i_ < ltext_) remove_at(i_);
    } else if (byte == key_code::extended) {
        after_zero_ = true;
    }
    // 1-7, 9, 11-31, and 128-255 unless decoded: ignored.
}

// Removes one character; the rest moves left and the end becomes 0 again.
void NameEditor::remove_at(int32 index) {
    std::memmove(sir_ + index, sir_ + index + 1, static_cast<std::size_t>(ltext_ - index - 1));
    ltext_ -= 1;
    sir_[ltext_] = 0;
}
