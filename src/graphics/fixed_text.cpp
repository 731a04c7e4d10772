// The test font: every character a filled box of fixed metrics, so layouts
// can be checked to the pixel without depending on a real typeface.
#include <algorithm>

#include "graphics/headless/headless.h"
#include "graphics/text.h"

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

// Fills [x1, x2) x [y1, y2), clipped to the target.
void fill(PixelBuffer& target, int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, target.width), y2 = std::min(y2, target.height);
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::fill(row + x1, row + std::max(x1, x2), rgb);
    }
}

class FixedText final : public TextRenderer {
public:
    int width(int, int size, std::string_view text) override {
        const long long w = static_cast<long long>(text.size()) * headless::fixed_char_width(size);
        return static_cast<int>(std::min<long long>(w, 1'000'000'000));
    }
    int height(int, int size) override { return headless::fixed_text_height(size); }

    void draw(PixelBuffer& target, int x, int y, int font, int size, std::string_view text,
              std::uint32_t fg, std::uint32_t bg) override {
        if (target.pixels == nullptr) return;
        const int cw = headless::fixed_char_width(size), h = height(font, size);
        // Whole box in 64 bits first: a text far off the canvas must not wrap.
        const long long right = static_cast<long long>(x) + width(font, size, text);
        if (right <= 0 || x >= target.width || y >= target.height || static_cast<long long>(y) + h <= 0)
            return;
        fill(target, x, y, static_cast<int>(std::min<long long>(right, target.width)), y + h, bg);
        for (std::size_t k = 0; k < text.size(); ++k) {
            const long long left = static_cast<long long>(x) + static_cast<long long>(k) * cw;
            if (left >= target.width) break;
            if (text[k] == ' ' || left + cw <= 0) continue;
            const int l = static_cast<int>(std::max<long long>(left, -cw));
            fill(target, l + 1, y + 1, l + cw - 1, y + h - 1, fg);
        }
    }
};

}  // namespace

TextRenderer& fixed_text() {
    static FixedText renderer;
    return renderer;
}

}  // namespace gfx
