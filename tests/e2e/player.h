// A run of the real game on a private X screen, played as a person would.
// The name is typed into its standard input, labels are found where the
// screens put them, watched turning green under the pointer and clicked, and
// keys are pressed. Every wait has a deadline; the game is killed at the end.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "layout.h"
#include "play_files.h"
#include "x_tools.h"

namespace e2e {

// A label's look on the screen.
enum class Look { yellow, green, other };
Look look_of(const Image& image, const Box& label);
inline std::ostream& operator<<(std::ostream& out, Look look) {
    if (look == Look::other) return out << "neither yellow nor green";
    return out << (look == Look::yellow ? "yellow" : "green");
}

// How the game is started in `dir` on `screen`, its environment changed by
// `changes` (see xtest::changed).
Spawn game_spawn(const Screen& screen, const PlayDir& dir, const std::vector<std::string>& changes = {});

class Game {
public:
    // Starts the game in `dir` on `screen` and types `name` and Enter; its
    // environment is the tests' own, changed by `changes`.
    Game(const Screen& screen, const PlayDir& dir, const std::string& name,
         const std::vector<std::string>& changes = {});
    // After a failed check, leaves the screen as the game last showed it in
    // the play directory ("failure.png"), then kills the game if it runs.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Process& process() { return *process_; }
    const Layout& layout() const { return layout_; }
    // The game's window, once it has been mapped (empty if it never was).
    std::optional<WindowId> window() const { return window_; }

    // What the last wait that failed was waiting for.
    const std::string& trouble() const { return trouble_; }

    // Waits until `label` looks as asked; false if it never does in time.
    bool shows(const Box& label, Look look) const;
    // Waits until the screen shows these texts in yellow and nothing else.
    bool shows_only(const std::vector<Box>& texts) const;
    // Points at the label, waits for it to turn green, clicks, then moves
    // the pointer off every button; false if the label never turned green.
    bool click(const Box& label) const;
    void press(const char* keysym_name) const;
    // ESC, then the exit code (nothing if the game does not end in time).
    std::optional<int> escape();

    // Title -> game choice -> difficulty -> a board of `level`, each
    // screen checked whole; false if one did not come.
    bool deal(int level) const;
    // Waits for the board screen (its border and the highlighted centre
    // cell) and returns the picture of it.
    std::optional<Image> board() const;
    // The same for a board laid out elsewhere: its border with its frame
    // at `frame`, the centre cell at `centre`.
    std::optional<Image> board(const Box& frame, const Box& centre) const;
    // Waits for the winner screen of the player `name` (as the game shows
    // it, with its "!").
    bool winner(const std::string& name) const;

private:
    const Screen& screen_;
    const PlayDir& dir_;
    Layout layout_;
    std::unique_ptr<Process> process_;
    std::optional<WindowId> window_;
    mutable std::string trouble_;
};

// The keys that bring a board from M to V: from the centre cell, in reading
// order, arrows to each cell that is not yet right and then its digit.
std::vector<std::string> solving_keys(const Grid& M, const Grid& V);

// Whether the board shows M in the colours of `colors` (14 yellow, 15
// white): digits on black, empty cells all black, and the cursor's cell on
// green. An empty string when it does, else the cells that differ.
struct Cell {
    int i = 5, j = 5;  // column, row
};
std::string board_mismatch(const Image& image, const Layout& layout, const Grid& M, const Grid& colors,
                           Cell cursor = {});
// colors as a fresh deal of M sets it: 14 for given digits, 15 elsewhere.
Grid dealt_colors(const Grid& M);

}  // namespace e2e
