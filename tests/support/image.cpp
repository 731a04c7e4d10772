// Screen pictures: counting colours and writing PNG files (see image.h).
#include "image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace xtest {

namespace {

// Counts the pixels of a screen picture by colour and writes the picture out as PNG. Boxes are in
// screen coordinates and the picture may start at any (left, top), so a box is cut to the
// picture's edges before at(), which checks no bounds, is asked for a pixel. The PNG writer turns
// its own row and column numbers into screen points in the same way.
template <typename Test>
int count_where(const Image& image, const Box& box, Test test) {
    // A box with x = 5, w = 10 on an image with left = 8, width = 4 gives x from 8 to 11; with no
    // overlap the loops do not run and the count is 0.
    const int x1 = std::max(box.x, image.left), y1 = std::max(box.y, image.top);
    const int x2 = std::min(box.x + box.w, image.left + image.width);
    const int y2 = std::min(box.y + box.h, image.top + image.height);
    int n = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (test(image.at(x, y))) ++n;
        }
    }
    return n;
}

}  // namespace

int Image::count(const Box& box, std::uint32_t rgb) const {
    return count_where(*this, box, [rgb](std::uint32_t p) { return p == rgb; });
}

int Image::lit_outside(const std::vector<Box>& boxes) const {
    int n = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (at(x, y) == 0x000000) continue;  // black
            if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.holds(x, y); })) ++n;
        }
    }
    return n;
}

bool save_png(const Image& image, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    // Built before setjmp: an error in libpng jumps back there, and such a jump must not skip a
    // vector's destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    // setjmp gives 0 at first; an error in a libpng call below comes back here with another value
    // and takes the else branch, so both ways share the clean-up.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t p = image.at(image.left + x, image.top + y);
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // fclose stands first so that the file is closed even when ok is false; it also writes out
    // what is still buffered, so a full disk can show only here.
    return std::fclose(file) == 0 && ok;
}

}  // namespace xtest
