// The console name entry: asks for the player's name and keeps it.
// The bytes go through the line editor; the name ends with the '!' that the
// winner screen expects. A UTF-8 terminal's text is decoded first, so the
// name keeps its Romanian letters in the game's own code page.
#include "shell/name_entry.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/utf8_decoder.h"
#include "shell/name_editor.h"
#include "state/state.h"

namespace {

// Hands the editor the characters of `text`; true once the entry has ended.
bool type(NameEditor& editor, const std::string& text) {
    for (const char ch : text) {
        if (editor.feed(static_cast<unsigned char>(ch))) return true;
    }
    return false;
}

}  // namespace

void citire_nume() {
    console::write("Scrieti-va numele si apasati ENTER:\n");
    const bool utf8 = console::utf8_text();
    NameEditor editor(utf8);
    console::Utf8Decoder decoder;
    std::string text;
    for (;;) {
        const int byte = console::read_byte();
        text.clear();
        if (byte == console::end_of_input) {
            editor.feed(byte);  // a letter left unfinished is no letter
            break;
        }
        if (utf8) {
            decoder.feed(static_cast<unsigned char>(byte), text);
        } else {
            text = static_cast<char>(byte);
        }
        if (type(editor, text)) break;
    }
    editor.finish();
    std::memcpy(player.sir, editor.sir(), sizeof player.sir);
    console::clear();
}
