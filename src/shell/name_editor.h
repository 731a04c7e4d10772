// The name entry's line editor: one byte in, the name and position out.
// No console involved, so tests can drive it byte by byte.
#pragma once

#include "state/state.h"

class NameEditor {
public:
    static constexpr int32 max_typed = 80;  // room for the '!' and the zero behind

    // `decoded`: the bytes are Windows-1250 text decoded from the terminal's
    // UTF-8, so bytes 128-255 are letters and are typed like ASCII. Raw bytes
    // of an unknown code page would show as wrong letters and are dropped.
    explicit NameEditor(bool decoded = false) : decoded_(decoded) {}

    // Takes the next byte (0-255) or console::end_of_input. Returns true once
    // the entry has ended: a line feed, or the end of the input.
    bool feed(int byte);
    // Appends the '!' that every name ends with.
    void finish();

    const char* sir() const { return sir_; }
    bool ended() const { return ended_; }

private:
    // Where a terminal escape sequence stands, if one is being read.
    enum class Escape { none, esc, csi, ss3 };

    void decode(int byte);
    void cursor_key(int final_byte);
    void edit(int byte);
    void remove_at(int32 index);

    char sir_[82] = {};
    int32 ltext_ = 0;
    int32 i_ = 0;
    bool decoded_ = false;
    bool after_zero_ = false;  // a 0 came: the next byte is a cursor code
    bool ended_ = false;
    Escape escape_ = Escape::none;
    bool csi_plain_ = true;    // no parameter or intermediate byte seen yet
};
