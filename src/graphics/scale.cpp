// The screen's scale factor and the logical area it leaves for the game.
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

}  // namespace gfx
