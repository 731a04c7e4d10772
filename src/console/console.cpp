// The game's console: standard input bytes, output text, clearing.
// Clearing is an ANSI sequence, never a command; the locale says whether
// the terminal's bytes are read as UTF-8.
#include "console/console.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>
#include <utility>

#include <langinfo.h>
#include <strings.h>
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

// The character set of the C and POSIX locales: plain ASCII. setlocale falls
// back to them when the environment names no locale, or one the system does
// not have (ro_RO.UTF-8 on a fresh system).
constexpr const char* c_locale_set = "ANSI_X3.4-1968";

// The character set of the locale the environment names, as
// setlocale(LC_CTYPE, "") would set it, without changing the process's own.
std::string locale_character_set() {
    const locale_t chosen = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (chosen == static_cast<locale_t>(0)) return c_locale_set;
    std::string set = nl_langinfo_l(CODESET, chosen);
    freelocale(chosen);
    return set;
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
    // Cursor home, erase the screen. The scroll-back is the player's and
    // stays. A file or a pipe gets nothing, so redirected output stays clean.
    if (::isatty(1)) write_stdout("\x1b[H\x1b[2J");
}

void write_error(std::string_view line) {
    if (hooks().write_error) {
        hooks().write_error(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool utf8_text() {
    const std::string set = hooks().character_set ? hooks().character_set() : locale_character_set();
    return strcasecmp(set.c_str(), "UTF-8") == 0 || strcasecmp(set.c_str(), "UTF8") == 0 ||
           set == c_locale_set;
}

Hooks set_hooks(Hooks replacement) {
    return std::exchange(hooks(), std::move(replacement));
}

}  // namespace console
