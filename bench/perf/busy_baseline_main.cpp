// The game as a naive port would run it: the same code in the same X
// window, but the window never waits for input, so every polling loop spins.
// The performance figures measure the real game against it.
#include <memory>
#include <utility>

#include "graphics/display.h"
#include "shell/game.h"

namespace {

// Passes everything to the X window, except that a wait for the next event
// becomes a look at what is pending.
class NeverWaits final : public gfx::Display {
public:
    explicit NeverWaits(std::unique_ptr<gfx::Display> inner) : inner_(std::move(inner)) {}

    void connect() override { inner_->connect(); }
    gfx::Size screen_size() override { return inner_->screen_size(); }
    gfx::Scale scale() override { return inner_->scale(); }
    gfx::PixelBuffer open(int width, int height, const char* title) override {
        return inner_->open(width, height, title);
    }
    void close() override { inner_->close(); }
    void present(const gfx::Rect* rects, int count) override { inner_->present(rects, count); }
    void pump(gfx::InputState& input, bool wait) override {
        inner_->pump(input, false);
        if (wait && inner_->input_pending(input)) inner_->pump(input, true);
    }
    void sleep_ms(int milliseconds) override { inner_->sleep_ms(milliseconds); }

private:
    std::unique_ptr<gfx::Display> inner_;
};

}  // namespace

int main() {
    NeverWaits display(gfx::make_x11_display());
    gfx::use_display(&display);
    return run_game();
}
