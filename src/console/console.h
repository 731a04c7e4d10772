// Console of the game: the name is read byte by byte from standard input and
// the prompts go to standard output. Replaceable in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace console {

constexpr int end_of_input = -1;

// Next byte of standard input (0-255), or end_of_input.
int read_byte();
// Writes text to standard output and flushes it, so it shows at once.
void write(std::string_view text);
// Empties the console: an ANSI clear when standard output is a terminal,
// nothing otherwise. Runs no command. What the terminal holds in its
// scroll-back stays.
void clear();
// Writes a whole line to standard error and flushes it.
void write_error(std::string_view line);
// Whether the terminal's bytes are read as UTF-8: where the player's locale
// (LC_ALL, LC_CTYPE, LANG) is a UTF-8 one, and in the C/POSIX locale too,
// since terminals send UTF-8 whatever the locale says. Only a real 8-bit
// locale (ISO-8859-2, say) has its bytes taken as they come.
bool utf8_text();

// Test seam: replaces standard input, output, standard error, the clear and
// the locale's character set with functions; an empty function restores the
// real one.
struct Hooks {
    std::function<int()> read_byte;
    std::function<void(std::string_view)> write;
    std::function<void()> clear;
    std::function<std::string()> character_set;  // the locale's, e.g. "UTF-8"
    std::function<void(std::string_view)> write_error;
};
Hooks set_hooks(Hooks hooks);  // returns the previous hooks

}  // namespace console
