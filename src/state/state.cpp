// Storage of the game state.
#include "state/state.h"

Board board;
Library library;
History history;
Player player;
TimeParts time_parts;
Layout layout;

void reset_game_state() {
    // This also clears dealt_or_read, so store_on_quit() writes nothing until a board is dealt or
    // read.
    board = Board{};
    library = Library{};
    history = History{};
    player = Player{};
    time_parts = TimeParts{};
    layout = Layout{};
}
