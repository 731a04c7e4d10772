// The headless back end: canvas memory, scripted input, virtual time.
#include "graphics/headless/headless_display.h"

#include <algorithm>

#include "graphics/headless/headless.h"
#include "graphics/quit_signals.h"

namespace headless {

HeadlessDisplay::HeadlessDisplay(int width, int height, gfx::Scale scale)
    : screen_{width, height},
      scale_(scale),
      width_(std::max(scale.to_screen(width), 1)),
      height_(std::max(scale.to_screen(height), 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

HeadlessDisplay::HeadlessDisplay(gfx::Size screen) : HeadlessDisplay(1, 1) {
    cover_screen(screen.width, screen.height);
}

gfx::PixelBuffer HeadlessDisplay::open(int width, int height, const char*) {
    open_ = true;
    if (monitor_.width > 0 && width == screen_.width && height == screen_.height)
        return cover_screen(monitor_.width, monitor_.height);
    // The screen pixels that the logical area covers.
    width_ = std::max(scale_.to_screen(width), 1);
    height_ = std::max(scale_.to_screen(height), 1);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    area_ = {width, height};
    placement_ = {scale_, 0, 0, {width_, height_}};
    return {pixels_.data(), width_, height_, width_};
}

gfx::PixelBuffer HeadlessDisplay::cover_screen(int width, int height) {
    // As a full-screen window on a monitor of that size: the scale and the
    // logical area a start there would have.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    monitor_ = {width_, height_};
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    scale_ = gfx::scale_for_screen(width_, height_);
    screen_ = gfx::logical_size({width_, height_}, scale_);
    area_ = screen_;
    placement_ = gfx::fit_area(area_, scale_, {width_, height_});
    return gfx::view_of({pixels_.data(), width_, height_, width_}, placement_);
}

void HeadlessDisplay::resize_screen(int width, int height) {
    if (!open_) return;
    const gfx::PixelBuffer view = cover_screen(width, height);
    gfx::new_window_pixels(view, placement_.scale, area_);
}

void HeadlessDisplay::pump(gfx::InputState& input, bool wait) {
    if (!wait) return;  // nothing arrives unless the game waits
    ++waits;
    if (script.empty()) throw ScriptEnded();
    // Checks and clock steps run at once; the first input event ends the wait.
    while (!script.empty()) {
        Step step = std::move(script.front());
        script.pop_front();
        switch (step.kind) {
        case Step::Kind::check:
            step.check();
            break;
        case Step::Kind::seconds:
            seconds_passed += step.seconds;
            break;
        case Step::Kind::keys:
            input.keys.insert(input.keys.end(), step.codes.begin(), step.codes.end());
            return;
        case Step::Kind::move:
            // A screen pixel names the logical pixel drawn there, as in
            // the window back ends: off the area in the black around it.
            input.mouse_x = step.on_screen ? placement_.logical_x(step.x) : step.x;
            input.mouse_y = step.on_screen ? placement_.logical_y(step.y) : step.y;
            return;
        case Step::Kind::press:
            input.left_press = true;
            return;
        case Step::Kind::resize:
            resize_screen(step.x, step.y);
            input.resized = true;
            return;
        case Step::Kind::signal:
            // As the handler does: noted, and the wait ends.
            gfx::notify_quit_signal(step.signal);
            return;
        }
    }
}

void HeadlessDisplay::sleep_ms(int milliseconds) { delayed_ms += std::max(milliseconds, 0); }

}  // namespace headless
