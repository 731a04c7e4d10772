// Windows-1250, the game's text encoding: its bytes to Unicode (for the font)
// and back (for what a UTF-8 terminal types).
#pragma once

namespace cp1250 {

// The character a byte stands for; U+FFFD for the five unassigned bytes.
char32_t to_unicode(unsigned char byte);
// The byte that holds `code_point`, or -1 if none does.
int from_unicode(char32_t code_point);

}  // namespace cp1250
