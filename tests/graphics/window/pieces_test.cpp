// The cutting of a changed rectangle into fills and images for a remote X
// server: painted back in any order the pieces give the picture exactly,
// inside the rectangle only, and a picture of lines and a few letters on one
// colour costs a small part of its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/x11/pieces.h"

namespace {

using gfx::PixelBuffer;
using gfx::Rect;

struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t color = 0) : width(w), height(h), pixels(std::size_t(w) * h, color) {}
    PixelBuffer buffer() { return {pixels.data(), width, height, width}; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    void fill(const Rect& r, std::uint32_t color) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) at(x, y) = color;
    }
};

// Black with a grid of lines of two widths, a green cell and blobs of
// anti-aliased grey, as the board screen is.
Picture board_like() {
    Picture p(640, 480);
    for (int k = 0; k <= 9; ++k) {
        const int w = k % 3 == 0 ? 3 : 1;
        p.fill({100 + k * 40, 20, w, 363}, 0x65C36C);
        p.fill({100, 20 + k * 40, 363, w}, 0x65C36C);
    }
    p.fill({184, 64, 34, 34}, 0x00AA00);
    std::mt19937 random(7);
    for (int cell = 0; cell < 20; ++cell) {
        const int cx = 110 + (cell % 9) * 40, cy = 30 + (cell / 9) * 40;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 14; ++x)
                if (random() % 3 == 0) p.at(cx + x, cy + y) = 0x010101u * (random() % 256);
    }
    return p;
}

Picture noise(int w, int h) {
    Picture p(w, h);
    std::mt19937 random(3);
    for (auto& v : p.pixels) v = random() & 0xFFFFFF;
    return p;
}

// The pieces painted onto a picture of a colour the source never has.
Picture painted(Picture& source, const gfx::x11::Pieces& pieces) {
    Picture out(source.width, source.height, 0xFF000000u);
    for (const auto& f : pieces.fills) out.fill(f.box, f.color);
    for (const Rect& r : pieces.images)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) out.at(x, y) = source.at(x, y);
    return out;
}

std::size_t cost(const gfx::x11::Pieces& pieces) {
    std::size_t bytes = pieces.fills.size() * 8;
    for (const Rect& r : pieces.images) bytes += std::size_t(r.w) * r.h * 4;
    return bytes;
}

TEST(Pieces, PaintedBackTheyGiveTheRectangleExactlyAndNothingElse) {
    struct Case {
        const char* name;
        Picture picture;
        Rect rect;
    } cases[] = {
        {"board, whole", board_like(), {0, 0, 640, 480}},
        {"board, a part across lines and letters", board_like(), {95, 15, 131, 77}},
        {"noise", noise(97, 61), {0, 0, 97, 61}},
        {"one colour", Picture(50, 40, 0x123456), {0, 0, 50, 40}},
        {"reaching past the picture", board_like(), {600, 440, 100, 100}},
    };
    for (auto& c : cases) {
        gfx::x11::Pieces pieces;
        gfx::x11::cut_into_pieces(c.picture.buffer(), c.rect, pieces);
        const Rect on = gfx::clipped(c.rect, {c.picture.width, c.picture.height});
        Picture out = painted(c.picture, pieces);
        int wrong = 0;
        for (int y = 0; y < c.picture.height; ++y) {
            for (int x = 0; x < c.picture.width; ++x) {
                const bool inside = x >= on.x && y >= on.y && x < on.x + on.w && y < on.y + on.h;
                wrong += out.at(x, y) != (inside ? c.picture.at(x, y) : 0xFF000000u);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(Pieces, LinesAndAFewLettersCostASmallPartOfTheirPixels) {
    Picture board = board_like();
    gfx::x11::Pieces pieces;
    gfx::x11::cut_into_pieces(board.buffer(), {0, 0, 640, 480}, pieces);
    const std::size_t raw = 640u * 480u * 4u;
    EXPECT_LT(cost(pieces), raw / 10) << pieces.fills.size() << " fills, " << pieces.images.size() << " images";
    Picture plain(300, 200, 0x00AA00);
    gfx::x11::Pieces one;
    gfx::x11::cut_into_pieces(plain.buffer(), {0, 0, 300, 200}, one);
    EXPECT_EQ(one.fills.size(), 1u);
    EXPECT_TRUE(one.images.empty());
}

}  // namespace
