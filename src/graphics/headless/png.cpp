// PNG snapshots of the headless canvas, for debugging and for the record.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/headless/headless.h"

namespace headless {

// Writes the canvas row by row as an 8-bit RGB PNG, at its size in screen pixels. The result is
// false when the file cannot be opened, libpng fails or the final close fails.
bool Session::save_png(const std::string& path) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const int w = width(), h = height();
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);  // before setjmp: no leak on error
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back to this setjmp, so it is set before the first
    // writing call; both structs are freed here.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            // The top byte is dropped: 0x00AA5500 is stored as AA, 55, 00.
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk until the close, so its result counts; release()
    // prevents a second close.
    return std::fclose(file.release()) == 0;
}

}  // namespace headless
