// Speed of the canvas on the headless display at 1920x1080: clearing, a
// frame of text in both faces, a board cell's highlight quad, a full line.
#include <benchmark/benchmark.h>

#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void BM_Cleardevice(benchmark::State& state) {
    headless::Session s(kWidth, kHeight);
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(s.pixel(0, 0));
    }
}
BENCHMARK(BM_Cleardevice);

// Twenty lines of rules-like text, alternating the two faces.
void text_frame(benchmark::State& state, headless::Font font) {
    headless::Session s(kWidth, kHeight, {.font = font});
    setcolor(YELLOW);
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            if (k % 2 == 0) settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
            else settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
            outtextxy(40, 20 + 50 * k, "Completati tabla cu cifre de la 1 la 9, \xCEnapoi");
        }
        benchmark::DoNotOptimize(s.pixel(40, 20));
    }
}
void BM_TextFrameFixed(benchmark::State& state) { text_frame(state, headless::Font::fixed); }
void BM_TextFrameReal(benchmark::State& state) { text_frame(state, headless::Font::real); }
BENCHMARK(BM_TextFrameFixed);
BENCHMARK(BM_TextFrameReal);

void BM_FillpolyCell(benchmark::State& state) {
    headless::Session s(kWidth, kHeight);
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    const int quad[] = {486, 370, 486, 428, 544, 428, 544, 370};
    for (auto _ : state) {
        fillpoly(4, quad);
        benchmark::DoNotOptimize(s.pixel(500, 400));
    }
}
BENCHMARK(BM_FillpolyCell);

void BM_LineAcrossTheScreen(benchmark::State& state) {
    headless::Session s(kWidth, kHeight);
    setcolor(15041331);
    for (auto _ : state) {
        line(0, 540, kWidth - 1, 540);
        line(960, -1'000'000'000, 960, 1'000'000'000);  // clipped, not walked
        benchmark::DoNotOptimize(s.pixel(0, 540));
    }
}
BENCHMARK(BM_LineAcrossTheScreen);

}  // namespace

BENCHMARK_MAIN();
