// The game's real text: boxes, clipping, metrics and accents, drawn straight
// into pixel buffers owned by the tests.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/text.h"

namespace {

using gfx::PixelBuffer;
using gfx::TextRenderer;

constexpr std::uint32_t kUntouched = 0x123456;
constexpr std::uint32_t kFg = 0xFF0000;
constexpr std::uint32_t kBg = 0x0000FF;

// A width x height target inside a larger block of memory, so a write past any
// edge of the target lands in the guard ring and shows.
struct Canvas {
    static constexpr int guard = 16;
    int width, height, pitch;
    std::vector<std::uint32_t> memory;
    PixelBuffer buffer;

    Canvas(int w, int h)
        : width(w), height(h), pitch(w + 2 * guard),
          memory(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h + 2 * guard), kUntouched),
          buffer{memory.data() + guard * pitch + guard, w, h, pitch} {}

    // (x, y) from -guard to size + guard - 1.
    std::uint32_t at(int x, int y) const {
        return memory[static_cast<std::size_t>((y + guard) * pitch + x + guard)];
    }
    // Rows of the target's pixels in [x0, x1) x [y0, y1), for comparing drawings.
    std::vector<std::uint32_t> copy(int x0, int y0, int x1, int y1) const {
        std::vector<std::uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(at(x, y));
        return out;
    }
    // Pixels of [x0, x1) x [y0, y1) that are not the background.
    int ink(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y) != kBg;
        return n;
    }
};

TextRenderer& text() { return gfx::embedded_text(); }

const char* const kRules[] = {
    "Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-",
    "t\xE2nd anumite conditii, cu unele cifre dispuse de la \xEEnceput \xEEn grila.",
    "Regula jocului este simpla: fiecare r\xE2nd, coloana sau regiune de 9 patrate",
    "trebuie sa contina doar o data cifrele de la unu la noua.",
    "Apasati tasta 0 pentru a sterge cifra dorita.",
    "Apasati ESC pentru a \xEEnchide jocul.",
};

// ---- The box ----------------------------------------------------------------

struct BoxCase {
    const char* name;
    int canvas_w, canvas_h;
    int x, y;
    int font, size;
    const char* text;
};

TEST(TextBox, PaintsExactlyTheClippedBoxAndNothingElse) {
    const BoxCase cases[] = {
        {"inside", 300, 100, 10, 20, SANS_SERIF_FONT, 6, "\xCEnapoi"},
        {"negative x and y", 300, 100, -15, -20, SANS_SERIF_FONT, 6, "\xCEnapoi"},
        {"past right and bottom", 300, 100, 250, 70, SIMPLEX_FONT, 4, "Alegeti"},
        {"wider than the target", 100, 40, -30, 5, SIMPLEX_FONT, 3, kRules[0]},
        {"tiny target", 3, 2, 0, 0, SANS_SERIF_FONT, 8, "Start joc"},
        {"tiny target, negative", 3, 2, -4, -7, SANS_SERIF_FONT, 8, "Start joc"},
        {"left of the target", 300, 100, -1000, 10, SANS_SERIF_FONT, 5, "5"},
        {"below the target", 300, 100, 10, 100, SANS_SERIF_FONT, 5, "5"},
        {"far right", 300, 100, INT_MAX - 5, 10, SANS_SERIF_FONT, 8, "Joc anterior"},
        {"far left", 300, 100, INT_MIN, INT_MIN, SANS_SERIF_FONT, 8, "Joc anterior"},
        {"empty text", 300, 100, 10, 10, SANS_SERIF_FONT, 8, ""},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(c.canvas_w, c.canvas_h);
        text().draw(canvas.buffer, c.x, c.y, c.font, c.size, c.text, kFg, kBg);
        const long long left = c.x, top = c.y;
        const long long right = left + text().width(c.font, c.size, c.text);
        const long long bottom = top + text().height(c.font, c.size);
        int wrong = 0;
        for (int y = -Canvas::guard; y < c.canvas_h + Canvas::guard; ++y)
            for (int x = -Canvas::guard; x < c.canvas_w + Canvas::guard; ++x) {
                bool on_target = x >= 0 && y >= 0 && x < c.canvas_w && y < c.canvas_h;
                bool in_box = x >= left && x < right && y >= top && y < bottom;
                bool painted = canvas.at(x, y) != kUntouched;
                wrong += painted != (on_target && in_box);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TextBox, BackgroundFirstThenGlyphsBlendedBetweenTheColours) {
    Canvas canvas(400, 100);
    const char* label = "\xCEnapoi";
    text().draw(canvas.buffer, 0, 0, SANS_SERIF_FONT, 8, label, kFg, kBg);
    const int w = text().width(SANS_SERIF_FONT, 8, label);
    const int h = text().height(SANS_SERIF_FONT, 8);
    int full = 0, partial = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = canvas.at(x, y);
            int red = static_cast<int>(p >> 16), green = static_cast<int>((p >> 8) & 0xFF),
                blue = static_cast<int>(p & 0xFF);
            // Every pixel is a mix of red over blue, nothing else.
            ASSERT_EQ(green, 0) << x << "," << y;
            ASSERT_NEAR(red + blue, 255, 1) << x << "," << y;
            full += p == kFg;
            partial += p != kFg && p != kBg;
        }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);  // anti-aliased edges

    // A space is background only.
    Canvas blank(100, 100);
    text().draw(blank.buffer, 0, 0, SIMPLEX_FONT, 6, "   ", kFg, kBg);
    EXPECT_EQ(blank.ink(0, 0, text().width(SIMPLEX_FONT, 6, "   "), text().height(SIMPLEX_FONT, 6)), 0);
}

// ---- Metrics ----------------------------------------------------------------

TEST(TextMetrics, HeightDependsOnTheStyleOnlyAndGrowsWithTheSize) {
    int previous = 0;
    for (int size = 3; size <= 8; ++size) {
        SCOPED_TRACE(size);
        const int h = text().height(SANS_SERIF_FONT, size);
        EXPECT_GT(h, previous);
        EXPECT_EQ(text().height(SIMPLEX_FONT, size), h);
        previous = h;
    }
    // Out-of-range sizes are the nearest size, in both measurements.
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT}) {
        EXPECT_EQ(text().height(font, 2), text().height(font, 3));
        EXPECT_EQ(text().height(font, -1), text().height(font, 3));
        EXPECT_EQ(text().height(font, 9), text().height(font, 8));
        EXPECT_EQ(text().width(font, 1, "Greu"), text().width(font, 3, "Greu"));
        EXPECT_EQ(text().width(font, 10, "Greu"), text().width(font, 8, "Greu"));
    }
}

TEST(TextMetrics, WidthIsTheSumOfTheCharacters) {
    const std::string samples[] = {"Joc nou", "Joc anterior", "\xCEnapoi", "00:00:00+10zile",
                                   "Felicitari,", kRules[1]};
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT})
        for (int size = 3; size <= 8; ++size)
            for (const std::string& s : samples) {
                SCOPED_TRACE(s + " size " + std::to_string(size));
                int sum = 0;
                for (char c : s) sum += text().width(font, size, std::string(1, c));
                EXPECT_EQ(text().width(font, size, s), sum);
                EXPECT_EQ(text().width(font, size, "Joc nouJoc anterior"),
                          text().width(font, size, "Joc nou") + text().width(font, size, "Joc anterior"));
            }
    EXPECT_EQ(text().width(SANS_SERIF_FONT, 6, ""), 0);
    // The bold face is the wider one: the two styles really are two faces.
    EXPECT_GT(text().width(SANS_SERIF_FONT, 6, "Felicitari,"), text().width(SIMPLEX_FONT, 6, "Felicitari,"));
}

// Every screen is laid out from 1024 x 768 up; at the smallest, these texts
// must fit the places their screens give them.
TEST(TextMetrics, TheGamesTextsFitA1024By768Window) {
    const int rule_height = text().height(SIMPLEX_FONT, 3);
    EXPECT_LT(rule_height, 40);  // rule lines stand 40 pixels apart
    for (const char* rule : kRules) {
        SCOPED_TRACE(rule);
        EXPECT_LE(40 + text().width(SIMPLEX_FONT, 3, rule), 1024 - 40);  // a right margin like the left
    }

    // Title buttons: the free width is split in three gaps; keep them generous.
    const int title = text().width(SANS_SERIF_FONT, 8, "Start joc") + text().width(SANS_SERIF_FONT, 8, "Instructiuni");
    EXPECT_GE((1024 - title) / 3, 80);
    EXPECT_LE(text().width(SANS_SERIF_FONT, 8, "Joc anterior"), 1024 - 2 * 40);
    EXPECT_LE(text().width(SIMPLEX_FONT, 4, "Alegeti nivelul de dificultate:"), 1024 - 2 * 40);

    // The back button: within its 53-row hit box, and left of the board's
    // border (which starts at x = 220 at this size; the button at x = 40).
    EXPECT_LE(text().height(SANS_SERIF_FONT, 6), 53);
    EXPECT_LT(40 + text().width(SANS_SERIF_FONT, 6, "\xCEnapoi"), 220);

    // Board digits: a 63-pixel cell less its 7-pixel line band, with room.
    for (char digit = '1'; digit <= '9'; ++digit) {
        EXPECT_LE(text().width(SANS_SERIF_FONT, 5, std::string(1, digit)), 56 - 8);
    }
    EXPECT_LE(text().height(SANS_SERIF_FONT, 5), 56 - 8);

    // Winner screen, third row: label, 5 pixels, the longest time text.
    EXPECT_LE(40 + text().width(SIMPLEX_FONT, 6, "Ai terminat in:") + 5 +
                  text().width(SANS_SERIF_FONT, 6, "00:00:00+10zile"),
              1024 - 40);
}

// ---- Glyphs -----------------------------------------------------------------

TEST(TextGlyphs, TheCircumflexOfINapoiShowsAboveTheI) {
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT}) {
        SCOPED_TRACE(font);
        Canvas with(300, 100), without(300, 100);
        text().draw(with.buffer, 0, 0, font, 6, "\xCEnapoi", kFg, kBg);
        text().draw(without.buffer, 0, 0, font, 6, "Inapoi", kFg, kBg);
        const int i_width = text().width(font, 6, "I");
        ASSERT_EQ(text().width(font, 6, "\xCE"), i_width);
        // Above the plain capital's top row, only the accented one has ink.
        int i_top = 0;
        while (without.ink(0, i_top, i_width, i_top + 1) == 0) ++i_top;
        EXPECT_GT(i_top, 2);
        EXPECT_GT(with.ink(0, 0, i_width, i_top - 1), 0);
        // The rest of the word is the same.
        const int w = text().width(font, 6, "Inapoi"), h = text().height(font, 6);
        EXPECT_EQ(with.copy(i_width + 2, 0, w, h), without.copy(i_width + 2, 0, w, h));
    }
}

// No character of the code page is cut by its box: the box's top and bottom
// rows never carry ink, in either face at any size. Each one also has a glyph
// of its own in the faces, not the "missing" box (what DEL, 0x7F, shows).
TEST(TextGlyphs, EveryCodePageCharacterFitsItsBoxAndHasAGlyph) {
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT})
        for (int size = 3; size <= 8; ++size) {
            const int h = text().height(font, size);
            Canvas missing(200, h);
            text().draw(missing.buffer, 0, 0, font, size, "\x7F", kFg, kBg);
            const std::vector<std::uint32_t> missing_box = missing.copy(0, 0, 200, h);
            for (int byte = 0x20; byte <= 0xFF; ++byte) {
                if (byte == 0x7F) continue;
                SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size) +
                             " byte " + std::to_string(byte));
                const std::string s(1, static_cast<char>(byte));
                Canvas canvas(200, h);
                text().draw(canvas.buffer, 0, 0, font, size, s, kFg, kBg);
                const int w = text().width(font, size, s);
                EXPECT_EQ(canvas.ink(0, 0, w, 1), 0);
                EXPECT_EQ(canvas.ink(0, h - 1, w, h), 0);
                EXPECT_NE(canvas.copy(0, 0, 200, h), missing_box);
            }
        }
}

TEST(TextGlyphs, RedrawingAfterOtherSizesGivesTheSamePixels) {
    Canvas first(300, 100), again(300, 100), other(300, 100);
    text().draw(first.buffer, 3, 4, SANS_SERIF_FONT, 6, "\xCEnapoi 1234", kFg, kBg);
    for (int size = 3; size <= 8; ++size) {
        text().draw(other.buffer, 0, 0, SANS_SERIF_FONT, size, "\xCEnapoi 1234", kFg, kBg);
        text().draw(other.buffer, 0, 0, SIMPLEX_FONT, size, "\xCEnapoi 1234", kFg, kBg);
    }
    text().draw(again.buffer, 3, 4, SANS_SERIF_FONT, 6, "\xCEnapoi 1234", kFg, kBg);
    EXPECT_EQ(first.memory, again.memory);
}

}  // namespace
