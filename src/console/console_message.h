// The game's own messages: each on a line of its own on standard error, in
// Romanian ASCII like the prompt, naming the file and the problem.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Writes text that stays on an open line of standard output ("Se incarca...");
// a message that follows ends that line first.
void begin_line(std::string_view text);
// One line on standard error, "Talvenorix: " and the text.
void message(std::string_view text);
// The problem an errno stands for, in Romanian ASCII.
std::string error_text(int error);

// Makes the console safe to write to whatever the game was started with: a
// closed descriptor 0, 1 or 2 is put on /dev/null (so no file or socket the
// game opens lands there), and a closed pipe gives write errors, not SIGPIPE.
void protect_standard_streams();

}  // namespace console
