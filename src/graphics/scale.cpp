// The screen's scale factor and the logical area it leaves for the game.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "graphics/display.h"

namespace gfx {

Scale scale_for_screen(int, int height) {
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

Size logical_size(Size screen, Scale scale) {
    return {scale.to_logical(screen.width), scale.to_logical(screen.height)};
}

Placement fit_area(Size area, Scale laid_out, Size screen) {
    if (area.width <= 0 || area.height <= 0 || screen.width <= 0 || screen.height <= 0) return {};
    const auto covered = [&](Scale s) { return Size{s.to_screen(area.width), s.to_screen(area.height)}; };
    // Back on a screen the layout was made for (or a window of just the
    // area's pixels): exactly the start-up's picture.
    const Size same = logical_size(screen, laid_out), own = covered(laid_out);
    if ((same.width == area.width && same.height == area.height) ||
        (own.width == screen.width && own.height == screen.height))
        return {laid_out, 0, 0, own};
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
