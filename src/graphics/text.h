// Text rendering behind settextstyle/textwidth/textheight/outtextxy, measured
// in logical pixels and drawn at the screen's resolution. Two renderers: the
// game's embedded DejaVu faces (FreeType) and the fixed-metrics test font of
// the headless display (headless/fixed_text.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/display.h"

namespace gfx {

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // Box of `text` (Windows-1250 bytes) in `font` (SANS_SERIF_FONT or
    // SIMPLEX_FONT) at `size` (3-8; others are clamped).
    virtual int width(int font, int size, std::string_view text) = 0;
    virtual int height(int font, int size) = 0;  // the same for every text
    // Paints the text's box of width(text) x height() logical pixels with
    // its top-left at logical (x, y), mapped onto `target` at `scale`, but
    // only its screen pixels inside `clip`: background `bg` first, then the
    // glyphs in `fg` (anti-aliased between the two), rasterised at the
    // screen's resolution. Colours are 0x00RRGGBB.
    virtual void draw(PixelBuffer& target, Scale scale, const Rect& clip, int x, int y, int font,
                      int size, std::string_view text, std::uint32_t fg, std::uint32_t bg) = 0;
    // The same at one screen pixel per logical pixel, the whole box clipped
    // only to `target`.
    void draw(PixelBuffer& target, int x, int y, int font, int size, std::string_view text,
              std::uint32_t fg, std::uint32_t bg);
};

TextRenderer& embedded_text();  // DejaVu faces built into the executable

// Selects the renderer the text functions use; returns the previous one.
// The default is embedded_text().
TextRenderer* use_text(TextRenderer* renderer);

}  // namespace gfx
