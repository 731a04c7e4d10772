// The game's icon on its window (see window_icon.h): the PNG of icon.S,
// decoded with libpng and handed to SDL, which sets _NET_WM_ICON.
#include "graphics/sdl/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstddef>
#include <vector>

// The PNG, from icon.S.
extern "C" {
extern const unsigned char talvenorix_icon_png[];
extern const unsigned char talvenorix_icon_png_end[];
}

namespace gfx::sdl {

void set_window_icon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const auto size = static_cast<std::size_t>(talvenorix_icon_png_end - talvenorix_icon_png);
    if (png_image_begin_read_from_memory(&image, talvenorix_icon_png, size) == 0) {
        return;
    }
    // B, G, R, A bytes, the order SDL calls BGRA32 on any machine.
    image.format = PNG_FORMAT_BGRA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(image.width),
                                                           static_cast<int>(image.height), 32,
                                                           static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_BGRA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);  // copied into the window's property
        SDL_FreeSurface(icon);
    }
}

}  // namespace gfx::sdl
