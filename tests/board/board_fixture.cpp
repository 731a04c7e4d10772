// Converts the tests' nine-line boards to and from the board arrays.
#include "board_fixture.h"

#include <cctype>
#include <stdexcept>

#include "graphics/graphics.h"

namespace fixture {

// Converts between 81-character text and the 11 x 11 arrays, and builds the global board's state
// from such text. Cells sit at indices 1 to 9, row first, so read_rows leaves the outer ring alone
// and set_up writes the frame itself. set_up has to load V, copie and M before its last loop,
// which derives colors and nr from them.
void read_rows(std::string_view rows, int32 (&cells)[11][11]) {
    int n = 0;
    for (char c : rows) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c != '.' && (c < '1' || c > '9')) throw std::invalid_argument("bad cell character");
        if (n == 81) throw std::invalid_argument("more than 81 cells");
        // Counting from 0 without whitespace, character 40 lands at [40 / 9 + 1][40 % 9 + 1] =
        // [5][5], the centre.
        cells[n / 9 + 1][n % 9 + 1] = c == '.' ? 0 : c - '0';
        ++n;
    }
    if (n != 81) throw std::invalid_argument("fewer than 81 cells");
}

std::string rows_of(const int32 (&cells)[11][11]) {
    std::string text;
    for (int j = 1; j <= 9; ++j) {
        for (int i = 1; i <= 9; ++i) {
            const int32 v = cells[j][i];
            text += v == 0 ? '.' : static_cast<char>('0' + v);
        }
        text += '\n';
    }
    return text;
}

void set_up(std::string_view solution_rows, std::string_view puzzle_rows,
            std::string_view shown_rows) {
    set_board_frame();
    read_rows(solution_rows, board.V);
    read_rows(puzzle_rows, board.copie);
    read_rows(shown_rows.empty() ? puzzle_rows : shown_rows, board.M);
    board.nr = 0;
    for (int j = 1; j <= 9; ++j) {
        for (int i = 1; i <= 9; ++i) {
            board.colors[j][i] = board.copie[j][i] != 0 ? YELLOW : WHITE;
            if (board.M[j][i] != board.V[j][i]) ++board.nr;
        }
    }
    board.t = 1;
    board.timp = 0;
}

}  // namespace fixture
