// The console name entry: asks for the player's name and keeps it.
// The bytes go through the line editor; the name ends with the '!' that the
// winner screen expects.
#include "shell/name_entry.h"

#include <cstring>

#include "graphics/console.h"
#include "shell/name_editor.h"
#include "shell/state.h"

void citire_nume() {
    console::write("Scrieti-va numele si apasati ENTER:\n");
    NameEditor editor;
    for (;;) {
        const int byte = console::read_byte();
        if (byte != console::end_of_input) player.ch = static_cast<char>(byte);
        if (editor.feed(byte)) break;
    }
    editor.finish();
    std::memcpy(player.sir, editor.sir(), sizeof player.sir);
    player.ltext = editor.ltext();
    layout.i = editor.position();
    console::clear();
}
