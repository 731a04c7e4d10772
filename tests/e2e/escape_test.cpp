// ESC on each of the six screens ends the game with exit code 0.
// The save file then holds what that screen has to store: nothing before a
// board was dealt, the board on the board screen, the short form after a win.
#include <gtest/gtest.h>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

enum class Place { title, instructions, game_choice, difficulty, board, winner };

struct Case {
    Place place;
    const char* name;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

using EscapeTest = ScreenTest<std::tuple<ScreenSize, Case>>;

// Brings the game to `place`; false (with the game's trouble) if it did not get there.
bool reach(Game& game, Place place) {
    const Layout& at = game.layout();
    switch (place) {
    case Place::title:
        return game.shows_only(at.title_screen());
    case Place::instructions:
        return game.shows_only(at.title_screen()) && game.click(at.instructiuni()) &&
               game.shows_only(at.instructions_screen());
    case Place::game_choice:
        return game.shows_only(at.title_screen()) && game.click(at.start_joc()) &&
               game.shows_only(at.choice_screen());
    case Place::difficulty:
        return reach(game, Place::game_choice) && game.click(at.joc_nou()) &&
               game.shows_only(at.difficulty_screen());
    case Place::board:
        return game.deal(1) && game.board();
    case Place::winner:
        if (!reach(game, Place::board)) return false;
        for (const std::string& key : solving_keys(known_puzzle(1), known_solution())) game.press(key.c_str());
        return game.winner("Ana!");
    }
    return false;
}

TEST_P(EscapeTest, EndsTheGameWithCodeZero) {
    const Place place = std::get<1>(GetParam()).place;
    dir().write_known_library();
    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(reach(game, place)) << game.trouble();
    EXPECT_EQ(game.escape(), 0);

    const std::string file = dir().file("salvare.in");
    if (place == Place::board || place == Place::winner) {
        const auto save = parse_save(read_file(file));
        ASSERT_TRUE(save) << read_file(file);
        EXPECT_EQ(save->board, place == Place::board);
        if (save->board) {
            EXPECT_EQ(save->M, known_puzzle(1));
            EXPECT_EQ(save->nr, 3);  // its three empty cells
        }
    } else {
        EXPECT_FALSE(file_exists(file)) << "a run that dealt no board wrote " << read_file(file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeTest,
    ::testing::Combine(screen_sizes,
                       ::testing::Values(Case{Place::title, "title"}, Case{Place::instructions, "instructions"},
                                         Case{Place::game_choice, "game_choice"},
                                         Case{Place::difficulty, "difficulty"}, Case{Place::board, "board"},
                                         Case{Place::winner, "winner"})),
    [](const auto& param_info) {
        const ScreenSize size = std::get<0>(param_info.param);
        return std::string(std::get<1>(param_info.param).name) + "_" + std::to_string(size.width) + "x" +
               std::to_string(size.height);
    });

}  // namespace
}  // namespace e2e
