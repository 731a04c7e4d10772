// The drawing calls since the screen was last cleared, kept so that the
// current screen can be drawn again at another scale (the window's monitor
// changed size, or the window moved to another monitor).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/text.h"

namespace gfx {

// Paints a text as outtextxy does: its whole box of w x h (the renderer's
// measure) at logical (x, y), on the area.
void paint_text(Canvas& canvas, TextRenderer& renderer, int x, int y, int w, int h, int font, int size,
                std::string_view text, std::uint32_t fg, std::uint32_t bg);

class DrawingLog {
public:
    // A clear starts the record again: what came before it is gone from the screen.
    void clear(std::uint32_t rgb);
    void line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    void fill_poly(int count, const int* points, std::uint32_t fill, std::uint32_t outline);
    // A text at logical (x, y) whose box is w x h; it hides whatever lay
    // under that box.
    void text(int x, int y, int w, int h, int font, int size, std::string_view text, std::uint32_t fg,
              std::uint32_t bg);

    // False once a screen drew more than the record keeps; until the next clear.
    bool kept() const { return kept_; }
    // Draws the record onto `canvas` in its order, texts through `renderer`.
    void play(Canvas& canvas, TextRenderer& renderer) const;

    // At most this many calls are kept. A screen draws a few hundred; calls
    // hidden by later ones (a button drawn again on hover, a cell's digit
    // typed again) are dropped as they come, so only a screen that keeps
    // adding new shapes reaches it.
    static constexpr std::size_t limit = 4096;

private:
    enum class Kind : std::uint8_t { line, poly, text };
    struct Box {
        int x1, y1, x2, y2;  // logical pixels, inclusive
    };
    struct Call {
        Kind kind;
        Box box;  // every pixel the call may paint
        std::uint32_t a, b;  // line: colour; poly: fill, outline; text: fg, bg
        std::array<int, 4> numbers;  // line: ends; text: x, y, font, size
        std::vector<int> points;     // poly only
        std::string text;
    };
    // Keeps `call`; when it paints all of its box, first drops the calls
    // that lay wholly under it.
    void add(Call call, bool opaque);

    std::vector<Call> calls_;
    std::uint32_t clear_rgb_ = 0;
    bool kept_ = true;
};

}  // namespace gfx
