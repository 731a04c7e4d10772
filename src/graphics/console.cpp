// The game's console: standard input bytes, output text, clearing.
// Clearing is an ANSI sequence, never a command.
#include "graphics/console.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace console {
namespace {

Hooks& hooks() {
    static Hooks installed;
    return installed;
}

void write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int read_byte() {
    if (hooks().read_byte) return hooks().read_byte();
    // One byte at a time straight from the descriptor, so nothing after the
    // name is buffered away from whoever reads standard input next.
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(0, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        return end_of_input;
    }
}

void write(std::string_view text) {
    if (hooks().write) {
        hooks().write(text);
        return;
    }
    write_stdout(text);
}

void clear() {
    if (hooks().clear) {
        hooks().clear();
        return;
    }
    // Home, erase the screen, erase the scroll-back. A file or a pipe gets
    // nothing, so redirected output stays clean.
    if (::isatty(1)) write_stdout("\x1b[H\x1b[2J\x1b[3J");
}

Hooks set_hooks(Hooks replacement) {
    return std::exchange(hooks(), std::move(replacement));
}

}  // namespace console
