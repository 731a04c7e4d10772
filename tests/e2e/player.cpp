// Playing the real game on a private X screen (see player.h).
#include "player.h"

#include <gtest/gtest.h>

#include <sstream>

namespace e2e {

// A box with both colours, or with neither, is Look::other, so a label caught halfway through a
// change does not satisfy a wait for either colour.
Look look_of(const Image& image, const Box& label) {
    const int yellows = image.count(label, rgb::yellow), greens = image.count(label, rgb::green);
    if (yellows > 0 && greens == 0) return Look::yellow;
    if (greens > 0 && yellows == 0) return Look::green;
    return Look::other;
}

Spawn game_spawn(const Screen& screen, const PlayDir& dir, const std::vector<std::string>& changes) {
    Spawn spawn;
    spawn.args = {TALVENORIX_GAME};
    spawn.env = xtest::changed(environment(screen.name()), changes);
    // The play directory is the working directory, which is where the tests put the library and
    // look for "salvare.in".
    spawn.cwd = dir.path();
    return spawn;
}

Game::Game(const Screen& screen, const PlayDir& dir, const std::string& name,
           const std::vector<std::string>& changes)
    : screen_(screen), dir_(dir), layout_{screen.width(), screen.height()} {
    process_ = std::make_unique<Process>(game_spawn(screen, dir, changes));
    // A constructor has no result to return, so failure shows as an empty window_, which callers
    // must check before they play. process_ is set even then, so its output can still be read.
    if (!process_->started()) return;
    process_->write_input(name + "\n");
    process_->close_input();
    window_ = screen.window_of(process_->pid(), 10s);
    // The focus must be set before press() is used, as the keys are meant for this window.
    if (window_) screen.focus(*window_);
}

Game::~Game() {
    // The picture is taken only while the game runs, since afterwards the screen no longer shows
    // it. A test that takes the X server away must therefore end the game first, because grab()
    // needs that server.
    if (::testing::Test::HasFailure() && process_->running()) {
        save_png(screen_.grab(), dir_.file("failure.png"));
    }
}

namespace {

std::string where(const Box& box) {
    return "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.w) + " x " +
           std::to_string(box.h) + ")";
}

}  // namespace

bool Game::shows(const Box& label, Look look) const {
    Look seen = Look::other;
    // The lambda stores each look in `seen`, so after a timeout the message tells what the last
    // try found.
    if (eventually([&] { return (seen = look_of(screen_.grab(label), label)) == look; })) return true;
    std::ostringstream text;
    text << "the label at " << where(label) << " stayed " << seen << " instead of " << look;
    trouble_ = text.str();
    return false;
}

bool Game::shows_only(const std::vector<Box>& texts) const {
    std::string seen;
    // Texts and stray pixels are judged on one picture, so they belong to the same moment. Pixels
    // left from the previous screen make the wait go on, and `seen` keeps the latest reason.
    const bool ok = eventually([&] {
        const Image now = screen_.grab();
        for (const Box& text : texts) {
            if (look_of(now, text) != Look::yellow) {
                seen = "the text at " + where(text) + " is not yellow";
                return false;
            }
        }
        const int stray = now.lit_outside(texts);
        seen = std::to_string(stray) + " pixels are lit outside the screen's texts";
        return stray == 0;
    });
    if (!ok) trouble_ = seen;
    return ok;
}

bool Game::click(const Box& label) const {
    // Yellow is required first so that the green seen later comes from the pointer's move. Waiting
    // for green shows that the game has handled the move before the button goes down. True means
    // only that the click was sent; the caller has to wait for the screen it leads to.
    if (!shows(label, Look::yellow)) return false;
    screen_.move(label.centre_x(), label.centre_y());
    if (!shows(label, Look::green)) return false;
    screen_.left_click();
    // The top-right corner is on no button of any screen.
    screen_.move(layout_.maxx - 1, 0);
    return true;
}

void Game::press(const char* keysym_name) const { screen_.key(keysym_name); }

std::optional<int> Game::escape() {
    press("Escape");
    return process_->exit_code(5s);
}

// The chain stops at the first step that fails, so trouble() tells about that step. The board
// itself is not awaited here; board() does that.
bool Game::deal(int level) const {
    return shows_only(layout_.title_screen()) && click(layout_.start_joc()) &&
           shows_only(layout_.choice_screen()) && click(layout_.joc_nou()) &&
           shows_only(layout_.difficulty_screen()) && click(layout_.level(level));
}

std::optional<Image> Game::board() const { return board(layout_.board_frame(), layout_.cell(5, 5)); }

std::optional<Image> Game::board(const Box& frame, const Box& centre) const {
    // The border and the highlight, which is drawn last; then the same
    // picture twice, so nothing is still on its way to the screen.
    std::optional<Image> picture;
    const bool steady = eventually([&] {
        Image now = screen_.grab();
        if (now.pixels.empty()) return false;
        const bool drawn = now.count(centre, rgb::green) > 0 &&
                           now.at(frame.x + 5, frame.y + frame.h / 2) == rgb::block_line;
        if (drawn && picture && *picture == now) return true;
        picture.reset();
        if (drawn) picture = std::move(now);
        return false;
    });
    if (!steady) {
        trouble_ = "no steady board screen with its border and the highlighted centre cell";
        return std::nullopt;
    }
    return picture;
}

bool Game::winner(const std::string& name) const { return shows_only(layout_.winner_screen(name)); }

std::vector<std::string> solving_keys(const Grid& M, const Grid& V) {
    std::vector<std::string> keys;
    // i and j follow the cursor's column and row from the centre, where a new board puts it. For
    // known_puzzle(2) the keys are Left, Up, 5, Down, 8, Right, 9.
    int i = 5, j = 5;
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 9; ++column) {
            // Cells already right cost no moves, and a wrong digit is typed over just as an empty
            // cell is filled.
            if (M[row][column] == V[row][column]) continue;
            for (; i < column; ++i) keys.emplace_back("Right");
            for (; i > column; --i) keys.emplace_back("Left");
            for (; j < row; ++j) keys.emplace_back("Down");
            for (; j > row; --j) keys.emplace_back("Up");
            keys.push_back(std::to_string(V[row][column]));
        }
    }
    return keys;
}

std::string board_mismatch(const Image& image, const Layout& layout, const Grid& M, const Grid& colors,
                           Cell cursor) {
    std::string wrong;
    for (int j = 1; j <= 9; ++j) {
        for (int i = 1; i <= 9; ++i) {
            const Box cell = layout.cell(i, j);
            const bool on = i == cursor.i && j == cursor.j;
            const std::uint32_t ground = on ? rgb::green : rgb::black;
            const std::uint32_t ink = colors[j][i] == 14 ? rgb::yellow : rgb::white;
            // A digit is drawn on the cell's own ground, so the other one
            // must not show.
            const std::uint32_t other = on ? rgb::black : rgb::green;
            // An empty cell must be its ground colour in every pixel. A digit only needs some
            // pixels of its ink, since its shape is not checked: a different digit in the same
            // colour passes too.
            const bool ok = M[j][i] == 0 ? image.count(cell, ground) == cell.w * cell.h
                                         : image.count(cell, ink) > 0 && image.count(cell, other) == 0;
            // The loop goes on after a mismatch, so the message lists all differing cells, column
            // first.
            if (!ok) wrong += " (" + std::to_string(i) + "," + std::to_string(j) + ")";
        }
    }
    return wrong.empty() ? wrong : "cells not as expected (column,row):" + wrong;
}

Grid dealt_colors(const Grid& M) {
    // Row and column 0 stay 0, as parse_save leaves them, so the result can be compared whole with
    // a save's colors.
    Grid colors{};
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) colors[r][c] = M[r][c] > 0 ? 14 : 15;
    }
    return colors;
}

}  // namespace e2e
