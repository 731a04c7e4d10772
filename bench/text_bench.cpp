// Cost of the game's real text on a full-HD pixel buffer: one board digit, a
// back button, a rule line, and measuring a label.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/text.h"

namespace {

struct Screen {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(1920 * 1080, 0);
    gfx::PixelBuffer buffer{pixels.data(), 1920, 1080, 1920};
};

// After the first call every glyph is cached, as on the board after its first drawing.
void draw_text(benchmark::State& state, int font, int size, const char* text) {
    Screen screen;
    gfx::TextRenderer& renderer = gfx::embedded_text();
    renderer.draw(screen.buffer, 900, 500, font, size, text, 0xFFFF55, 0x000000);
    bool green = false;
    for (auto _ : state) {
        renderer.draw(screen.buffer, 900, 500, font, size, text, 0xFFFF55, green ? 0x00AA00 : 0x000000);
        green = !green;
        benchmark::ClobberMemory();
    }
}

void BM_DrawDigit(benchmark::State& state) { draw_text(state, SANS_SERIF_FONT, 5, "7"); }
BENCHMARK(BM_DrawDigit);

void BM_DrawBackButton(benchmark::State& state) { draw_text(state, SANS_SERIF_FONT, 6, "\xCEnapoi"); }
BENCHMARK(BM_DrawBackButton);

void BM_DrawRuleLine(benchmark::State& state) {
    draw_text(state, SIMPLEX_FONT, 3, "Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-");
}
BENCHMARK(BM_DrawRuleLine);

void BM_MeasureLabel(benchmark::State& state) {
    gfx::TextRenderer& renderer = gfx::embedded_text();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.width(SANS_SERIF_FONT, 8, "Joc anterior"));
}
BENCHMARK(BM_MeasureLabel);

}  // namespace

BENCHMARK_MAIN();
