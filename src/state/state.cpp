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

void set_board_frame() {
    for (int32 k = 1; k <= 9; ++k) {
        board.M[k][0] = board_frame;
        board.M[k][10] = board_frame;
        board.M[0][k] = board_frame;
        board.M[10][k] = board_frame;
    }
}
