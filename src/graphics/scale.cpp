// The screen's scale factor and the logical area it leaves for the game.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "graphics/display.h"

namespace gfx {

namespace {

// The factor for a screen (or box) of `height` rows.
Scale scale_for_rows(int height) {
    // Small screens shrink the picture so that the layout, made for 768 rows
    // and more, still fits; large ones grow it in quarter steps so that text
    // and lines keep the size they have on a 1080-row screen.
    if (height <= 0) return {};
    if (height < 768) {
        const int g = std::gcd(height, 768);
        return {height / g, 768 / g};
    }
    const int quarters = 4 * height / 1080;
    if (quarters <= 4) return {};
    const int g = std::gcd(quarters, 4);
    return {quarters / g, 4 / g};
}

Size area_of(Size box) {
    const Scale s = scale_for_rows(box.height);
    return {s.to_logical(box.width), s.to_logical(box.height)};
}

// Wider than the widest whole shape, 4.32 times as wide as high.
bool too_wide(Size area) { return 50 * std::int64_t{area.width} > 216 * std::int64_t{area.height}; }

}  // namespace

bool whole_shape(Size area) {
    // The bounds the shape test over screens finds, with a little to spare:
    // narrower, the game's square runs off the sides (from 0.858, at 1337
    // rows); wider, two of its texts meet (from 4.328, at 772 rows); and its
    // longest line of fixed-size text needs 847 pixels at every height.
    const bool narrow = 50 * std::int64_t{area.width} < 43 * std::int64_t{area.height};
    return area.width >= 850 && !narrow && !too_wide(area);
}

Rect layout_box(Size screen) {
    const Rect all{0, 0, screen.width, screen.height};
    if (screen.width <= 0 || screen.height <= 0 || whole_shape(area_of(screen))) return all;
    // Too wide: narrower at the same rows. Too narrow, or too few pixels
    // across: lower, which also lowers the factor and so widens the
    // logical area. One pixel at a time, so the first that fits is the
    // largest.
    Size box = screen;
    int& side = too_wide(area_of(screen)) ? box.width : box.height;
    while (side > 1 && !whole_shape(area_of(box))) --side;
    if (!whole_shape(area_of(box))) return all;
    return {(screen.width - box.width) / 2, (screen.height - box.height) / 2, box.width, box.height};
}

Scale scale_for_screen(int width, int height) { return scale_for_rows(layout_box({width, height}).h); }

Size logical_size(Size screen, Scale scale) {
    const Rect box = layout_box(screen);
    return {scale.to_logical(box.w), scale.to_logical(box.h)};
}

Placement fit_area(Size area, Scale laid_out, Size screen) {
    if (area.width <= 0 || area.height <= 0 || screen.width <= 0 || screen.height <= 0) return {};
    const auto covered = [&](Scale s) { return Size{s.to_screen(area.width), s.to_screen(area.height)}; };
    // Back on a screen the layout was made for (or a window of just the
    // area's pixels): exactly the start-up's picture.
    const Size same = logical_size(screen, laid_out), own = covered(laid_out);
    if ((same.width == area.width && same.height == area.height) ||
        (own.width == screen.width && own.height == screen.height)) {
        const Rect box = layout_box(screen);
        return {laid_out, own == screen ? 0 : box.x, own == screen ? 0 : box.y, own};
    }
    // The smaller of W / width and H / height, compared without division.
    const bool by_width = std::int64_t{screen.width} * area.height <= std::int64_t{screen.height} * area.width;
    const int num = by_width ? screen.width : screen.height, den = by_width ? area.width : area.height;
    const int g = std::gcd(num, den);
    const Scale s{num / g, den / g};
    const Size pixels = covered(s);
    return {s, (screen.width - pixels.width) / 2, (screen.height - pixels.height) / 2, pixels};
}

PixelBuffer view_of(const PixelBuffer& screen, const Placement& placement) {
    if (screen.pixels == nullptr) return {};
    const int width = std::min(placement.pixels.width, screen.width - placement.x);
    const int height = std::min(placement.pixels.height, screen.height - placement.y);
    if (placement.x < 0 || placement.y < 0 || width <= 0 || height <= 0) return {};
    return {screen.pixels + static_cast<std::ptrdiff_t>(placement.y) * screen.pitch + placement.x, width, height,
            screen.pitch};
}

}  // namespace gfx
