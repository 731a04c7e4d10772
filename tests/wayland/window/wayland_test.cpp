// The game as a native Wayland client of a real compositor (a private
// headless sway): the same pixels as an X screen of the output's pixels at
// scale 1, 2 and 1.5, laid out again on a change of scale or mode with the
// pointer still landing, every configure answered and no buffer wasted,
// the key codes of X, and its endings: the close request, a compositor
// that goes away and SIGTERM. Each test has a sway of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "client_game.h"
#include "graphics/display.h"
#include "layout.h"
#include "play_files.h"
#include "player.h"
#include "protocol_log.h"
#include "support/sway.h"
#include "x_tools.h"
#include "x_twin.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

// The tests' sway; a test that failed with it running names its log and
// shows its end, so that a sway which could not draw says so.
class Sway : public xtest::Sway {
public:
    using xtest::Sway::Sway;
    ~Sway() {
        if (ok() && testing::Test::HasFailure()) std::cerr << log_end() << "\n";
    }
};

// The tests' keyboard and pointer on sway's seat (tests/support/wl_input).
class Input : public xtest::SwayInput {
public:
    explicit Input(const xtest::Sway& sway) : SwayInput(sway, WL_INPUT) {}
};

// An output of `pixels` at a `scale`, and where the game draws on it.
struct Output {
    gfx::Size pixels;
    double scale = 1;

    Layout layout() const { return layout_for(pixels); }
};

// The game on sway; the pointer is moved in the output's surface units.
class SwayGame : public ClientGame {
public:
    SwayGame(const Sway& sway, Input& input, Output output, bool protocol_log = false)
        : ClientGame(sway.env(), [&sway] { return sway.grab(); }, output.pixels, protocol_log),
          input_(input),
          output_(output) {}
    // The output changed to `output`.
    void output_is(Output output) {
        output_ = output;
        laid_out_for(output.pixels);
    }

    // Points at the middle of a logical box and clicks there.
    bool click(const Box& logical) {
        const Box b = placed(logical, placement());
        const auto units = [&](int pixels) { return std::to_string(static_cast<int>(pixels / output_.scale)); };
        const std::string at = units(b.centre_x()) + " " + units(b.centre_y()) + " " + units(output_.pixels.width) +
                               " " + units(output_.pixels.height);
        return input_.send("move " + at) && input_.send("click") && input_.send("move 0 0 1 1");
    }
    // Title -> game choice -> an easy board, its centre cell highlighted.
    bool deal() {
        const Layout& at = layout();
        if (!shows_only(at.title_screen()) || !click(at.start_joc())) return false;
        if (!shows_only(at.choice_screen()) || !click(at.joc_nou())) return false;
        if (!shows_only(at.difficulty_screen()) || !click(at.level(1))) return false;
        return cell_highlighted(5, 5);
    }
    // The board drawn for the output it is on: its frame and "Înapoi"
    // alone, over the whole output.
    bool shows_board() const {
        const Box frame = placed(layout().board_frame(), placement());
        const Box back = placed(layout().back(), placement());
        return shows([&](const Image& now) {
            return now.width == output_.pixels.width && now.lit_outside({frame, back}) == 0 &&
                   now.at(frame.x + 1, frame.y + frame.h / 2) != rgb::black;
        }).has_value();
    }

private:
    Input& input_;
    Output output_;
};

// A test's sway of one output, its keyboard and pointer, and the game on
// it; START_ON_SWAY fails the test when any of them is missing.
struct OnSway {
    explicit OnSway(Output output, bool protocol_log = false)
        : sway(output.pixels.width, output.pixels.height, output.scale),
          input(sway),
          game(sway, input, output, protocol_log) {}
    Sway sway;
    Input input;
    SwayGame game;
};

// The test name of a case with a `name`.
constexpr auto case_named = [](const auto& param_info) { return std::string(param_info.param.name); };

// A test that cannot have its sway or its input devices fails.
#define START_SWAY(sway, input)                                                         \
    ASSERT_TRUE((sway).ok()) << (sway).trouble();                                       \
    ASSERT_TRUE((input).ready()) << "the virtual keyboard and pointer did not appear"
#define START_ON_SWAY(on)              \
    START_SWAY((on).sway, (on).input); \
    ASSERT_TRUE((on).game.process().started())

// ---- The same pixels as X ---------------------------------------------------

struct PictureCase {
    const char* name;
    Output output;
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SamePixelsAsX : public testing::TestWithParam<PictureCase> {};

// The title and the rules, with every letter, from the first picture on:
// pixel for pixel what an X screen of the output's pixels shows.
TEST_P(SamePixelsAsX, TitleAndRulesMatchAnXScreenOfTheSamePixels) {
    const Output out = GetParam().output;
    OnSway on(out);
    START_ON_SWAY(on);
    SwayGame& game = on.game;
    XTwin x_game(out.pixels);
    START_X_TWIN(x_game);
    const Layout at = out.layout();

    const std::optional<Image> wl_title = game.shows_only(at.title_screen());
    ASSERT_TRUE(wl_title) << "no title on sway: " << game.process().err();
    const std::optional<Image> x_title = x_game.shows_only(at.title_screen());
    ASSERT_TRUE(x_title) << "no title on X: " << x_game.process().err();
    EXPECT_TRUE(*wl_title == *x_title) << "the title differs from X's";

    // Clicked where it is drawn, through the output's scale.
    ASSERT_TRUE(game.click(at.instructiuni()));
    x_game.click(at.instructiuni());
    const std::optional<Image> wl_rules = game.shows_only(at.instructions_screen());
    ASSERT_TRUE(wl_rules) << "the click on \"Instructiuni\" did not lead to the rules on sway";
    const std::optional<Image> x_rules = x_game.shows_only(at.instructions_screen());
    ASSERT_TRUE(x_rules) << "no rules on X";
    EXPECT_TRUE(*wl_rules == *x_rules) << "the rules differ from X's";
    if (const char* shots = std::getenv("TALVENORIX_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
        save_png(*wl_rules, std::string(shots) + "/wayland-rules-" + GetParam().name + ".png");
        save_png(*x_rules, std::string(shots) + "/x-rules-" + GetParam().name + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, SamePixelsAsX,
                         testing::Values(PictureCase{"1920x1080_scale_1", {{1920, 1080}, 1}},
                                         PictureCase{"3840x2160_scale_2", {{3840, 2160}, 2}},
                                         // No fractional-scale protocol in sway: read off the output.
                                         PictureCase{"1920x1080_scale_1_5", {{1920, 1080}, 1.5}}),
                         case_named);

// ---- Changes while it runs ----------------------------------------------------

struct ChangeCase {
    const char* name;
    const char* command;  // to sway's output, on the board
    Output after;
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class OutputChange : public testing::TestWithParam<ChangeCase> {};

// The board laid out and drawn again for the output's new pixels as on X,
// the cursor where it was, and a click on "Înapoi" still lands there.
TEST_P(OutputChange, LaysTheBoardOutAgainAndAClickStillLands) {
    OnSway on(Output{{1920, 1080}, 1});
    START_ON_SWAY(on);
    SwayGame& game = on.game;
    ASSERT_TRUE(game.deal()) << "no board: " << game.process().err();

    const ChangeCase& c = GetParam();
    ASSERT_TRUE(on.sway.msg(std::string("output HEADLESS-1 ") + c.command));
    game.output_is(c.after);
    const Layout at = c.after.layout();
    ASSERT_TRUE(game.shows_board()) << "the board was not laid out again for the new output";
    EXPECT_TRUE(game.cell_highlighted(5, 5));
    ASSERT_TRUE(game.click(at.back()));
    EXPECT_TRUE(game.shows_only(at.title_screen())) << "the click on \"\xCEnapoi\" did not lead to the title";
}

INSTANTIATE_TEST_SUITE_P(Changes, OutputChange,
                         testing::Values(ChangeCase{"scale_2", "scale 2", {{1920, 1080}, 2}},
                                         ChangeCase{"scale_1_5", "scale 1.5", {{1920, 1080}, 1.5}},
                                         ChangeCase{"mode_2560x1440", "mode 2560x1440", {{2560, 1440}, 1}}),
                         case_named);

// ---- Frames on time -------------------------------------------------------------

// The game's protocol log once every configure it acked has had a commit
// after it, or as it is when eventually gives up.
ProtocolLog answered_log(const std::string& path) {
    ProtocolLog log;
    eventually([&] {
        log = read_protocol_log(path);
        return log.acks > 0 && log.unanswered == 0;
    });
    return log;
}

// Every configure the game acks is followed by a commit: sway shows nothing
// new until then and waits its transaction's timeout (200 ms) otherwise,
// as after the configure that maps the window, whose size is the one drawn.
// A new scale on the board is drawn once: every buffer made from then on is
// shown, and none has more pixels than the output.
TEST(WaylandFrames, EveryConfigureIsAnsweredAndANewScaleWastesNoBuffer) {
    const Output before{{1920, 1080}, 1}, after{{1920, 1080}, 2};
    OnSway on(before, true);
    START_ON_SWAY(on);
    SwayGame& game = on.game;
    const std::string log_path = game.protocol_log();
    ASSERT_TRUE(game.shows_only(before.layout().title_screen())) << "no title on sway";
    EXPECT_EQ(answered_log(log_path).unanswered, 0) << "a configure acked at the title had no commit after it";

    ASSERT_TRUE(game.deal()) << "no board";
    const std::size_t made_before = read_protocol_log(log_path).buffers.size();
    ASSERT_TRUE(on.sway.msg("output HEADLESS-1 scale 2"));
    game.output_is(after);
    ASSERT_TRUE(game.shows_board()) << "the board was not drawn again at scale 2";
    const ProtocolLog log = answered_log(log_path);
    EXPECT_EQ(log.unanswered, 0) << "the configure of scale 2 had no commit after it";
    for (std::size_t i = made_before; i < log.buffers.size(); ++i) {
        const ProtocolLog::Buffer& b = log.buffers[i];
        SCOPED_TRACE(std::to_string(b.width) + "x" + std::to_string(b.height));
        EXPECT_FALSE(b.destroyed && !b.shown) << "a buffer made and let go unshown";
        EXPECT_LE(b.width, after.pixels.width);
        EXPECT_LE(b.height, after.pixels.height);
    }
}

// ---- Keys ---------------------------------------------------------------------

// The codes the game reads for each key, as on X: digits of both rows and
// of the keypad with NumLock on, its cursor keys with NumLock off, arrows,
// ESC and the other named keys. "a" (97) after each key closes its codes.
TEST(WaylandKeys, GiveTheCodesOfX) {
    Sway sway(1920, 1080, 1);
    Input input(sway);
    START_SWAY(sway, input);
    Spawn spawn;
    spawn.args = {WAYLAND_PROBE};
    spawn.env = sway.env();
    Process probe(spawn);
    ASSERT_TRUE(probe.started());
    ASSERT_EQ(probe.line(10s), "ready 1920 1080") << probe.err();

    struct KeyCase {
        const char* name;
        int evdev;
        bool num_lock;
        std::vector<int> codes;
    };
    const KeyCase cases[] = {
        {"1", 2, false, {'1'}},           {"0", 11, false, {'0'}},          {"KP_1", 79, true, {'1'}},
        {"KP_5", 76, true, {'5'}},        {"KP_0", 82, true, {'0'}},        {"KP_8 off", 72, false, {0, 72}},
        {"KP_4 off", 75, false, {0, 75}}, {"KP_6 off", 77, false, {0, 77}}, {"KP_2 off", 80, false, {0, 80}},
        {"KP_5 off", 76, false, {}},      {"Up", 103, false, {0, 72}},      {"Left", 105, false, {0, 75}},
        {"Right", 106, false, {0, 77}},   {"Down", 108, false, {0, 80}},    {"Escape", 1, false, {27}},
        {"Return", 28, false, {13}},      {"KP_Enter", 96, false, {13}},    {"BackSpace", 14, false, {8}},
        {"Home", 102, false, {0, 71}},    {"Delete", 111, false, {0, 83}},  {"F1", 59, false, {0, 59}},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(input.send(k.num_lock ? "numlock on" : "numlock off"));
        ASSERT_TRUE(input.send("key " + std::to_string(k.evdev)));
        ASSERT_TRUE(input.send("key 30"));
        std::vector<int> got;
        for (;;) {
            const std::optional<std::string> line = probe.line(5s);
            ASSERT_TRUE(line) << "no code came";
            if (*line == "key 97") break;
            got.push_back(std::stoi(line->substr(4)));
        }
        EXPECT_EQ(got, k.codes);
    }

    // A held arrow repeats, timed by the game from the compositor's
    // repeat_info (200 ms, then 20 a second, in the tests' sway).
    ASSERT_TRUE(input.send("hold 106 1000"));
    ASSERT_TRUE(input.send("key 30"));
    int rights = 0;
    for (;;) {
        const std::optional<std::string> line = probe.line(5s);
        ASSERT_TRUE(line) << "no code came";
        if (*line == "key 97") break;
        if (*line == "key 77") ++rights;
    }
    EXPECT_GE(rights, 3) << "a held arrow did not repeat";
}

// ---- Endings ------------------------------------------------------------------

struct EndingCase {
    const char* name;
    std::function<void(Sway&, Process&)> end;
    int code;
    bool saved;  // the board is in salvare.in afterwards
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class WaylandEnding : public testing::TestWithParam<EndingCase> {};

// During a game: the close request ends it at once with 0 and saves
// nothing; a compositor that goes away counts as a lost X server: the board
// is saved and the code is 1; SIGTERM saves it and ends as the signal asks.
TEST_P(WaylandEnding, EndsAsOnX) {
    const EndingCase& c = GetParam();
    OnSway on(Output{{1920, 1080}, 1});
    START_ON_SWAY(on);
    SwayGame& game = on.game;
    ASSERT_TRUE(game.deal()) << "no board: " << game.process().err();
    c.end(on.sway, game.process());
    EXPECT_EQ(game.process().exit_code(10s), c.code) << game.process().err();
    const std::string saved = game.dir().file("salvare.in");
    const std::optional<Save> save = parse_save(read_file(saved));
    if (c.saved) {
        ASSERT_TRUE(save) << "nothing saved";
        EXPECT_TRUE(save->board);
        EXPECT_EQ(save->M[5][5], 0);
    } else {
        EXPECT_FALSE(file_exists(saved));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WaylandEnding,
    testing::Values(EndingCase{"close_request", [](Sway& s, Process&) { ASSERT_TRUE(s.msg("kill")); }, 0, false},
                    EndingCase{"compositor_killed", [](Sway& s, Process&) { s.kill(); }, 1, true},
                    EndingCase{"sigterm", [](Sway&, Process& game) { game.kill_now(SIGTERM); }, 128 + SIGTERM, true}),
    case_named);

}  // namespace
