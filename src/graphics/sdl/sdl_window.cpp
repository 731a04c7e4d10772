// The game's window and its presenting: an SDL2 window whose framebuffer the
// layer draws into at the screen's resolution, made, shown and fitted again
// when its size changes.
#include <SDL.h>

#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/framebuffer_pages.h"
#include "graphics/quit_signals.h"
#include "graphics/sdl/monitors.h"
#include "graphics/sdl/sdl_blit.h"
#include "graphics/sdl/sdl_display.h"
#include "graphics/sdl/window_icon.h"
#include "graphics/sdl/x_video.h"
#include "graphics/sdl/x_window.h"

namespace gfx {

// The monitor that holds the pointer, chosen at the first question and
// kept until the window closes, so the layout and the window agree.
Size SdlDisplay::screen_size() {
    if (!video_) {
        return {};
    }
    if (monitor_ < 0) {
        monitor_ = sdl::display_under_pointer();
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(monitor_, &mode) != 0 || SDL_GetDisplayBounds(monitor_, &bounds_) != 0) {
            fail();
        }
        monitor_size_ = {mode.w, mode.h};
        scale_ = scale_for_screen(mode.w, mode.h);
    }
    return logical_size(monitor_size_, scale_);
}

// The open window's scale: the one its picture is drawn at now.
Scale SdlDisplay::scale() { return window_ != nullptr ? placement_.scale : scale_; }

PixelBuffer SdlDisplay::open(int width, int height, const char* title) {
    start_video();
    const Size screen = screen_size();
    area_ = {width, height};
    full_screen_ = width == screen.width && height == screen.height;
    title_ = title != nullptr ? title : "";
    // Made hidden and shown once its framebuffer is there and mapped in:
    // that work, 15 ms at 3840x2160, then comes before the mapping, not
    // between the mapping and the first screen.
    window_ = create_window();
    take_surface();
    show_on_x();
    SDL_StartTextInput();
    sdl::stop_raw_pointer_events(x_);
    if (full_screen_) {
        monitors_.start(x_, x_window_);
    }
    // The window's first exposure comes with its mapping: taken now,
    // before anything is drawn, it costs nothing (the X server paints
    // it black) instead of showing 33 MB once the title is up.
    XSync(x_, False);
    take_events(true);
    // The window shows the layer's black canvas from now on.
    shown_ = true;
    // The layer clears the framebuffer, and on X sends nothing of it
    // (opens_black): clearing it here too cost a pass over 33 MB at
    // 3840x2160, and sending it the X server's copy of all of it.
    return buffer_;
}

// On X the window is black from its mapping: its background.
bool SdlDisplay::opens_black() const { return true; }

void SdlDisplay::close() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = nullptr;
    monitor_ = -1;
    monitors_ = {};
    shown_ = false;
    x_ = nullptr;
    buffer_ = {};
    own_.clear();
    own_.shrink_to_fit();
    if (video_) {
        SDL_Quit();
        video_ = false;
    }
}

void SdlDisplay::present(const Rect* rects, int count) {
    if (window_ == nullptr || surface_ == nullptr) {
        return;
    }
    if (!shown_) {
        // The first picture is shown whole: the window showed nothing
        // of its own before, and an exposure may have been passed over.
        shown_ = true;
        present_all();
        return;
    }
    rects_.clear();
    for (int i = 0; i < count; ++i) {
        const Rect drawn = clipped(rects[i], {buffer_.width, buffer_.height});
        if (!direct_) {
            sdl::copy_converted(buffer_, drawn, *surface_, placement_.x, placement_.y);
        }
        const SDL_Rect out = sdl::on_surface(
            {drawn.x + placement_.x, drawn.y + placement_.y, drawn.w, drawn.h}, *surface_);
        if (out.w > 0 && out.h > 0) {
            rects_.push_back(out);
        }
    }
    if (!rects_.empty()) {
        // Fails only while a size change waits in the queue; its event
        // shows the whole area again.
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
}

void SdlDisplay::start_video() {
    if (video_) {
        return;
    }
    sdl::start_x_video();
    video_ = true;
    // The X server gone (the session ends): the game saves and ends.
    XSetIOErrorHandler([](::Display*) -> int { gfx::end_game(Ending::display_lost); });
}

void SdlDisplay::fail() { sdl::fail_to_open(); }

SDL_Window* SdlDisplay::create_window() {
    SDL_Window* window = nullptr;
    if (full_screen_) {
        // Borderless over the whole monitor, asking the window manager for
        // full screen before it is shown. SDL's own switch to full screen
        // waits up to 100 ms for the window manager's answer, and all of
        // it where none runs: a third of the start-up. Resizable, so
        // that its size hints leave the window manager free to make it
        // full screen on another monitor, or on this one at a new size.
        window = SDL_CreateWindow(title_.c_str(), bounds_.x, bounds_.y, bounds_.w, bounds_.h,
                                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    } else {
        window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  scale_.to_screen(area_.width), scale_.to_screen(area_.height),
                                  SDL_WINDOW_HIDDEN);
    }
    // SDL runs on X alone (start_x_video): the window is an X window.
    if (window == nullptr || !sdl::x11_of(window, x_, x_window_)) {
        fail();
    }
    if (full_screen_) {
        sdl::ask_for_full_screen(x_, x_window_);
    }
    sdl::set_window_icon(window);
    sdl::paint_black_when_exposed(x_, x_window_);
    return window;
}

// Shows the whole window: the drawing and the black around it.
void SdlDisplay::present_all() {
    if (!direct_) {
        sdl::copy_converted(buffer_, {0, 0, buffer_.width, buffer_.height}, *surface_, placement_.x,
                            placement_.y);
    }
    // Fails only while a size change waits in the queue, as in present().
    SDL_UpdateWindowSurface(window_);
}

// Takes the window's framebuffer as it is now, and the place of the
// logical area on it.
void SdlDisplay::take_surface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        fail();
    }
    placement_ = fit_area(area_, scale_, {surface_->w, surface_->h});
    direct_ = surface_->format->format == SDL_PIXELFORMAT_XRGB8888 && surface_->pitch % 4 == 0;
    if (direct_) {
        // The layer draws straight into the window's framebuffer, at
        // every scale: there is no second copy of the picture.
        buffer_ = view_of({static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                           surface_->pitch / 4},
                          placement_);
        map_in_pages(surface_->pixels,
                     static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h));
        own_.clear();
        own_.shrink_to_fit();
    } else {
        // A framebuffer of another pixel format: drawn here, converted there.
        const Size pixels = placement_.pixels;
        own_.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height), 0);
        buffer_ = {own_.data(), pixels.width, pixels.height, pixels.width};
    }
}

// The window changed size (its monitor did, or it went full screen on
// another), so SDL has dropped its framebuffer: the window takes the
// logical area and scale a start on that monitor would have, and the
// game, told so, draws its current screen again for them.
void SdlDisplay::resized() {
    // The event can be older than the framebuffer (a full-screen window
    // reports its size once while it is made): then nothing was lost.
    SDL_Rect corner{0, 0, 1, 1};
    if (SDL_UpdateWindowSurfaceRects(window_, &corner, 1) == 0) {
        return;
    }
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        fail();
    }
    // A full-screen window covers its monitor: the monitor's rule gives
    // the scale. A smaller window keeps the scale it has.
    const Size pixels{surface_->w, surface_->h};
    if (full_screen_) {
        monitor_size_ = pixels;
        scale_ = scale_for_screen(pixels.width, pixels.height);
    }
    area_ = logical_size(pixels, scale_);
    take_surface();
    SDL_FillRect(surface_, nullptr, 0);
    gfx::new_window_pixels(buffer_, placement_.scale, area_);
    queue_.push_resize();
    present_all();
    // The pointer, where it rests, now lies over another logical pixel.
    ::Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(x_, x_window_, &root, &child, &root_x, &root_y, &x, &y, &buttons) == True &&
        x >= 0 && y >= 0 && x < surface_->w && y < surface_->h) {
        queue_.push_move(to_logical_x(x), to_logical_y(y));
    }
}

std::unique_ptr<Display> make_sdl_display() {
    return std::make_unique<SdlDisplay>();
}

}  // namespace gfx
