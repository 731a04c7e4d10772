// Cost of the board screen's drawing on headless screens of 1920x1080 and
// 3840x2160 (drawn at factor 2) with the game's real faces: the whole
// screen, one cursor move, one digit typed.
#include <benchmark/benchmark.h>

#include <string_view>

#include "board/cursor.h"
#include "board/draw.h"
#include "board/play.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "state/state.h"

namespace {

constexpr std::string_view puzzle =
    "53..7...."
    "6..195..."
    ".98....6."
    "8...6...3"
    "4..8.3..1"
    "7...2...6"
    ".6....28."
    "...419..5"
    "....8..79";
constexpr std::string_view solution =
    "534678912"
    "672195348"
    "198342567"
    "859761423"
    "426853791"
    "713924856"
    "961537284"
    "287419635"
    "345286179";

// The headless display of a screen of the benchmark's arguments (width and
// height in screen pixels), at the factor that screen gets.
struct Screen {
    explicit Screen(const benchmark::State& state)
        : scale(gfx::scale_for_screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))),
          area(gfx::logical_size({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}, scale)),
          session(area.width, area.height, {.font = headless::Font::real, .scale = scale}) {}
    gfx::Scale scale;
    gfx::Size area;
    headless::Session session;
};

// The two screens each figure is taken on, in microseconds.
void on_both_screens(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

// A dealt board on `screen`, its screen drawn once; returns the board side.
int32 board_screen(const Screen& screen) {
    reset_game_state();
    layout.maxx = screen.area.width;
    layout.maxy = screen.area.height;
    set_board_frame();
    for (int n = 0; n < 81; ++n) {
        const int j = n / 9 + 1, i = n % 9 + 1;
        const int32 given = puzzle[n] == '.' ? 0 : puzzle[n] - '0';
        board.copie[j][i] = board.M[j][i] = given;
        board.V[j][i] = solution[n] - '0';
        board.colors[j][i] = given != 0 ? YELLOW : WHITE;
        if (given == 0) ++board.nr;
    }
    cleardevice();
    const int32 d = draw_board();
    start_cursor();
    return d;
}

// What the board screen draws on entry, on the window the flow has cleared.
void BM_DrawBoardScreen(benchmark::State& state) {
    const Screen screen(state);
    board_screen(screen);
    for (auto _ : state) {
        benchmark::DoNotOptimize(draw_board());
        start_cursor();
    }
}
BENCHMARK(BM_DrawBoardScreen)->Apply(on_both_screens);

// The same with the flow's clearing of the window before it.
void BM_ClearAndDrawBoardScreen(benchmark::State& state) {
    const Screen screen(state);
    board_screen(screen);
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(draw_board());
        start_cursor();
    }
}
BENCHMARK(BM_ClearAndDrawBoardScreen)->Apply(on_both_screens);

// Between (5, 5), empty, and (6, 5), a given 3: two quads and a digit per move.
void BM_CursorMove(benchmark::State& state) {
    const Screen screen(state);
    const int32 d = board_screen(screen);
    bool right = true;
    for (auto _ : state) {
        move_cursor(right ? key_code::right : key_code::left, d);
        right = !right;
    }
}
BENCHMARK(BM_CursorMove)->Apply(on_both_screens);

// Two wrong digits in turn on the empty centre: each is accepted and drawn.
void BM_DigitEntry(benchmark::State& state) {
    const Screen screen(state);
    board_screen(screen);
    int32 digit = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(enter_digit(digit));
        digit = digit == 3 ? 4 : 3;
    }
}
BENCHMARK(BM_DigitEntry)->Apply(on_both_screens);

}  // namespace

BENCHMARK_MAIN();
