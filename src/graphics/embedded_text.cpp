// The game's text: the two DejaVu faces built into the executable, rendered
// with FreeType into anti-aliased glyph bitmaps that are kept for reuse. Text
// is measured at its logical size and drawn at the screen's: s times larger.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/cp1250.h"
#include "graphics/graphics.h"
#include "graphics/quit_signals.h"
#include "graphics/text.h"

// The TrueType files, from fonts.S.
extern "C" {
extern const unsigned char talvenorix_sans_bold_ttf[];
extern const unsigned char talvenorix_sans_bold_ttf_end[];
extern const unsigned char talvenorix_sans_ttf[];
extern const unsigned char talvenorix_sans_ttf_end[];
}

namespace gfx {

namespace {

constexpr int kMinSize = 3;
constexpr int kMaxSize = 8;
constexpr int kSizeCount = kMaxSize - kMinSize + 1;

// One text size, the same in both faces: the em size handed to FreeType, the
// height of every text box, and the baseline's distance from the box's top.
// The baseline leaves room above for the tallest accented capital (Ă, Î) and
// below for the deepest descender of any Windows-1250 character, so no glyph
// of the code page is cut by its box.
struct SizeMetrics {
    int pixels_per_em;
    int height;
    int baseline;
};

constexpr std::array<SizeMetrics, kSizeCount> kSizes = {{
    {22, 29, 23},  // 3: the rules
    {28, 36, 28},  // 4: the difficulty heading
    {38, 47, 37},  // 5: the board digits
    {42, 53, 42},  // 6: back buttons, level buttons, the winner screen
    {50, 62, 49},  // 7
    {58, 71, 56},  // 8: the title and game-choice buttons
}};

int size_index(int size) { return std::clamp(size, kMinSize, kMaxSize) - kMinSize; }

// A rendered glyph: its coverage bitmap placed relative to the pen position
// on the baseline.
struct Glyph {
    bool ready = false;
    int advance = 0;  // whole pixels
    int left = 0;     // bitmap's left, from the pen
    int rise = 0;     // bitmap's top, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // width x rows, 0-255
};

// Glyphs are kept at two scales: the logical one, whose advances are the
// text's measurements, and the screen's, which is drawn.
enum Slot { logical_slot, screen_slot, slot_count };

struct Face {
    const unsigned char* data;
    const unsigned char* data_end;
    FT_Face face = nullptr;
    std::array<std::array<FT_Size, kSizeCount>, slot_count> sizes{};
    // By slot, size, then byte.
    std::array<std::array<std::array<Glyph, 256>, kSizeCount>, slot_count> glyphs;
};

// Built-in data that FreeType refuses: the game cannot draw its text. No C
// library's frame is below: FreeType has returned.
[[noreturn]] void fail(Failure what, FT_Error error) {
    throw GameEnded{Ending::cannot_open, 0, what, static_cast<int>(error)};
}

// Channel-wise fg over under, with coverage a out of 255.
std::uint32_t blend(std::uint32_t fg, std::uint32_t under, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t f = (fg >> shift) & 0xFFu;
        std::uint32_t u = (under >> shift) & 0xFFu;
        out |= ((f * a + u * (255u - a) + 127u) / 255u) << shift;
    }
    return out;
}

class EmbeddedText final : public TextRenderer {
public:
    EmbeddedText() {
        faces_[0].data = talvenorix_sans_bold_ttf;
        faces_[0].data_end = talvenorix_sans_bold_ttf_end;
        faces_[1].data = talvenorix_sans_ttf;
        faces_[1].data_end = talvenorix_sans_ttf_end;
    }

    ~EmbeddedText() override {
        for (Face& f : faces_)
            if (f.face != nullptr) FT_Done_Face(f.face);  // also frees its sizes
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }

    int width(int font, int size, std::string_view text) override {
        Face& f = face(font);
        int s = size_index(size);
        int total = 0;
        for (char c : text) total += glyph(f, logical_slot, s, static_cast<unsigned char>(c)).advance;
        return total;
    }

    int height(int /*font*/, int size) override { return kSizes[size_index(size)].height; }

    void draw(PixelBuffer& target, Scale scale, const Rect& clip, int x, int y, int font, int size,
              std::string_view text, std::uint32_t fg, std::uint32_t bg) override {
        Face& f = face(font);
        const int s = size_index(size);
        const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
        const int x1 = std::min(clip.x + clip.w, target.width);
        const int y1 = std::min(clip.y + clip.h, target.height);
        if (target.pixels == nullptr || x0 >= x1 || y0 >= y1) return;

        for (int row = y0; row < y1; ++row) {
            std::uint32_t* p = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
            std::fill(p + x0, p + x1, bg);
        }

        const Slot slot = scale.unit() ? logical_slot : screen_slot;
        if (slot == screen_slot) use_screen_scale(scale);
        // Each letter stands where the logical layout puts it, so the text
        // keeps its measured width at every scale.
        const std::int64_t baseline = scale.to_screen(std::int64_t{y} + kSizes[s].baseline);
        std::int64_t pen = x;
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            const Glyph& g = glyph(f, slot, s, byte);
            paint(target, g, scale.to_screen(pen) + g.left, baseline - g.rise, x0, y0, x1, y1, fg);
            pen += glyph(f, logical_slot, s, byte).advance;
        }
    }

private:
    // Coverage of `g` with its top-left at (gx, gy), composited over what the
    // box already holds (so overlapping glyphs both show), inside [x0, x1) x [y0, y1).
    static void paint(PixelBuffer& target, const Glyph& g, std::int64_t gx, std::int64_t gy,
                      int x0, int y0, int x1, int y1, std::uint32_t fg) {
        int c0 = static_cast<int>(std::clamp<std::int64_t>(x0 - gx, 0, g.width));
        int c1 = static_cast<int>(std::clamp<std::int64_t>(x1 - gx, 0, g.width));
        int r0 = static_cast<int>(std::clamp<std::int64_t>(y0 - gy, 0, g.rows));
        int r1 = static_cast<int>(std::clamp<std::int64_t>(y1 - gy, 0, g.rows));
        for (int r = r0; r < r1; ++r) {
            const std::uint8_t* src = g.coverage.data() + static_cast<std::ptrdiff_t>(r) * g.width;
            std::uint32_t* dst = target.pixels + (gy + r) * target.pitch + gx;
            for (int c = c0; c < c1; ++c) {
                std::uint32_t a = src[c];
                if (a == 255u)
                    dst[c] = fg;
                else if (a != 0u)
                    dst[c] = blend(fg, dst[c], a);
            }
        }
    }

    // FreeType and the faces start on first use, so a run that draws no real
    // text (the tests' fixed font) never loads them.
    Face& face(int font) {
        Face& f = faces_[font == SIMPLEX_FONT ? 1 : 0];
        if (f.face != nullptr) return f;
        FT_Error error = 0;
        if (library_ == nullptr && (error = FT_Init_FreeType(&library_)) != 0)
            fail(Failure::font_renderer, error);
        error = FT_New_Memory_Face(library_, f.data, static_cast<FT_Long>(f.data_end - f.data), 0,
                                   &f.face);
        if (error != 0) fail(Failure::font_read, error);
        for (int slot = 0; slot < slot_count; ++slot)
            for (int s = 0; s < kSizeCount; ++s)
                if ((error = FT_New_Size(f.face, &f.sizes[slot][s])) != 0)
                    fail(Failure::font_size, error);
        set_sizes(f, logical_slot, Scale{});
        set_sizes(f, screen_slot, screen_scale_);
        return f;
    }

    // Sizes the slot's glyphs at `scale` times their logical em size.
    static void set_sizes(Face& f, Slot slot, Scale scale) {
        for (int s = 0; s < kSizeCount; ++s) {
            const std::int64_t em64 =
                (std::int64_t{kSizes[s].pixels_per_em} * 64 * scale.num + scale.den / 2) / scale.den;
            FT_Error error = 0;
            if ((error = FT_Activate_Size(f.sizes[slot][s])) != 0 ||
                (error = FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(std::max<std::int64_t>(em64, 64)),
                                          72, 72)) != 0)
                fail(Failure::font_size, error);
        }
    }

    // The screen's glyphs are made again when the scale changes (a window
    // on another screen), which is rare.
    void use_screen_scale(Scale scale) {
        if (scale == screen_scale_) return;
        screen_scale_ = scale;
        for (Face& f : faces_) {
            if (f.face == nullptr) continue;
            set_sizes(f, screen_slot, scale);
            for (auto& size : f.glyphs[screen_slot])
                for (Glyph& g : size) g = Glyph{};
        }
    }

    static const Glyph& glyph(Face& f, Slot slot, int s, unsigned char byte) {
        Glyph& g = f.glyphs[slot][s][byte];
        if (g.ready) return g;
        g.ready = true;
        FT_UInt index = FT_Get_Char_Index(f.face, cp1250::to_unicode(byte));
        if (FT_Activate_Size(f.sizes[slot][s]) != 0 || FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return g;  // nothing to show and no width: never happens with these faces
        const FT_GlyphSlot glyph_slot = f.face->glyph;
        const FT_Bitmap& bitmap = glyph_slot->bitmap;
        g.advance = static_cast<int>((glyph_slot->advance.x + 32) >> 6);
        g.left = glyph_slot->bitmap_left;
        g.rise = glyph_slot->bitmap_top;
        g.width = static_cast<int>(bitmap.width);
        g.rows = static_cast<int>(bitmap.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
        for (int r = 0; r < g.rows; ++r) {
            // A negative pitch stores the rows bottom-up.
            int from = bitmap.pitch >= 0 ? r : g.rows - 1 - r;
            const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(from) * std::abs(bitmap.pitch);
            std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
        }
        return g;
    }

    FT_Library library_ = nullptr;
    std::array<Face, 2> faces_;
    Scale screen_scale_;  // of the screen slot's glyphs
};

}  // namespace

TextRenderer& embedded_text() {
    static EmbeddedText renderer;
    return renderer;
}

}  // namespace gfx
