// The test font: every character a filled box of fixed metrics, so layouts
// can be checked to the pixel without depending on a real typeface.
#include <algorithm>

#include "graphics/headless/fixed_text.h"
#include "graphics/headless/headless.h"

namespace headless {

namespace {
constexpr int kHeights[6] = {32, 42, 47, 53, 66, 80};  // sizes 3..8
constexpr int kWidths[6] = {12, 20, 24, 26, 32, 40};
int index_of(int size) { return std::clamp(size, 3, 8) - 3; }
}  // namespace

int fixed_char_width(int size) { return kWidths[index_of(size)]; }
int fixed_text_height(int size) { return kHeights[index_of(size)]; }

}  // namespace headless

namespace gfx {

namespace {

// Fills the screen pixels of logical [x1, x2) x [y1, y2) that lie in `clip`.
void fill(PixelBuffer& target, Scale scale, const Rect& clip, long long x1, long long y1,
          long long x2, long long y2, std::uint32_t rgb) {
    const int sx1 = std::max(scale.to_screen(x1), clip.x), sy1 = std::max(scale.to_screen(y1), clip.y);
    const int sx2 = std::min(scale.to_screen(x2), clip.x + clip.w);
    const int sy2 = std::min(scale.to_screen(y2), clip.y + clip.h);
    for (int y = sy1; y < sy2; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::fill(row + sx1, row + std::max(sx1, sx2), rgb);
    }
}

class FixedText final : public TextRenderer {
public:
    int width(int, int size, std::string_view text) override {
        const long long w = static_cast<long long>(text.size()) * headless::fixed_char_width(size);
        return static_cast<int>(std::min<long long>(w, 1'000'000'000));
    }
    int height(int, int size) override { return headless::fixed_text_height(size); }

    void draw(PixelBuffer& target, Scale scale, const Rect& clip, int x, int y, int font, int size,
              std::string_view text, std::uint32_t fg, std::uint32_t bg) override {
        if (target.pixels == nullptr || clip.w <= 0 || clip.h <= 0) return;
        const int cw = headless::fixed_char_width(size), h = height(font, size);
        // In 64 bits: a text far off the canvas must not wrap.
        const long long right = static_cast<long long>(x) + width(font, size, text);
        fill(target, scale, clip, x, y, right, static_cast<long long>(y) + h, bg);
        const long long clip_right = scale.to_logical(std::int64_t{clip.x} + clip.w) + 1;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const long long left = static_cast<long long>(x) + static_cast<long long>(k) * cw;
            if (left >= clip_right) break;
            if (text[k] == ' ' || left + cw <= 0) continue;
            fill(target, scale, clip, left + 1, static_cast<long long>(y) + 1, left + cw - 1,
                 static_cast<long long>(y) + h - 1, fg);
        }
    }
};

}  // namespace
}  // namespace gfx

namespace headless {

gfx::TextRenderer& fixed_text() {
    static gfx::FixedText renderer;
    return renderer;
}

}  // namespace headless
