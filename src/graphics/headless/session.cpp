// Session: installs the headless display, virtual clock and test font
// for one test, and offers the script steps and screen reads.
#include <stdexcept>
#include <utility>

#include "graphics/canvas.h"
#include "graphics/clock.h"
#include "graphics/graphics.h"
#include "graphics/headless/fixed_text.h"
#include "graphics/headless/headless.h"
#include "graphics/headless/headless_display.h"
#include "graphics/quit_signals.h"
#include "graphics/text.h"

namespace headless {

struct Session::Impl {
    Impl(int width, int height, gfx::Scale scale) : display(width, height, scale) {}
    explicit Impl(gfx::Size screen) : display(screen) {}
    HeadlessDisplay display;
    gfx::Display* previous_display = nullptr;
    gfx::TextRenderer* previous_text = nullptr;
    std::function<std::int64_t()> previous_clock;

    Session& add(Session& s, Step step) {
        display.script.push_back(std::move(step));
        return s;
    }
};

Session::Session(int width, int height, Options options)
    : impl_(std::make_unique<Impl>(width, height, options.scale)) {
    start(options);
}

Session::Session(gfx::Size screen, Options options) : impl_(std::make_unique<Impl>(screen)) { start(options); }

void Session::start(const Options& options) {
    HeadlessDisplay& d = impl_->display;
    d.start_seconds = options.start_seconds;
    impl_->previous_display = gfx::use_display(&d);
    impl_->previous_clock = game_clock::set_clock([&d] { return d.now(); });
    impl_->previous_text =
        gfx::use_text(options.font == Font::fixed ? &fixed_text() : &gfx::embedded_text());
    const gfx::Size area = d.screen_size();
    if (options.open_window) {
        initwindow(area.width, area.height, "", -window_frame_width, -window_frame_height, false, true);
    }
}

Session::~Session() {
    if (gfx::current_display() == &impl_->display) {
        try {
            closegraph(-2);
        } catch (const gfx::GameEnded&) {
            // An ending the game was not there to take: the test is over.
        }
        gfx::use_display(impl_->previous_display);
    }
    game_clock::set_clock(std::move(impl_->previous_clock));
    gfx::use_text(impl_->previous_text);
}

Session& Session::key(int code) {
    Step step(Step::Kind::keys);
    // Codes are kept as signed bytes, as getch() returns them: 200 is read back as -56.
    step.codes = {static_cast<std::int8_t>(code)};
    return impl_->add(*this, std::move(step));
}

Session& Session::keys(const std::string& text) {
    // Each byte is its own step, so "12" takes two waits to arrive.
    for (char c : text) key(static_cast<unsigned char>(c));
    return *this;
}

Session& Session::arrow(int code) {
    Step step(Step::Kind::keys);
    // Both codes share one step, so a single wait delivers the pair; two key() calls would split
    // it over two waits.
    step.codes = {key_code::extended, static_cast<std::int8_t>(code)};
    return impl_->add(*this, std::move(step));
}

Session& Session::move(int x, int y) {
    Step step(Step::Kind::move);
    step.x = x;
    step.y = y;
    return impl_->add(*this, std::move(step));
}

Session& Session::press() { return impl_->add(*this, Step(Step::Kind::press)); }

Session& Session::click(int x, int y) { return move(x, y).press(); }

Session& Session::move_on_screen(int x, int y) {
    move(x, y);
    impl_->display.script.back().on_screen = true;
    return *this;
}

Session& Session::seconds(int s) {
    Step step(Step::Kind::seconds);
    step.seconds = s;
    return impl_->add(*this, std::move(step));
}

// A check does not end the wait: the steps after it run on up to the next input event. If it is
// the last step and fn adds none, that wait returns without input and the next one throws
// ScriptEnded.
Session& Session::check(std::function<void()> fn) {
    Step step(Step::Kind::check);
    step.check = std::move(fn);
    return impl_->add(*this, std::move(step));
}

Session& Session::signal(int number) {
    Step step(Step::Kind::signal);
    step.signal = number;
    return impl_->add(*this, std::move(step));
}

Session& Session::resize(int width, int height) {
    Step step(Step::Kind::resize);
    step.x = width;
    step.y = height;
    return impl_->add(*this, std::move(step));
}

int Session::width() const { return impl_->display.width(); }
int Session::height() const { return impl_->display.height(); }
gfx::Scale Session::scale() const { return impl_->display.scale(); }
gfx::Placement Session::placement() const { return impl_->display.placement(); }

std::uint32_t Session::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is off the canvas");
    // Rows lie end to end without padding: on a canvas 1026 wide, pixel (5, 2) is at index 2 *
    // 1026 + 5 = 2057.
    return impl_->display.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                                   static_cast<std::size_t>(x)];
}

bool Session::all(int x1, int y1, int x2, int y2, std::uint32_t rgb) const {
    // An empty or partly off-canvas rectangle is a mistake in the test: false.
    if (x1 > x2 || y1 > y2 || x1 < 0 || y1 < 0 || x2 >= width() || y2 >= height()) return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) != rgb) return false;
    return true;
}

bool Session::window_open() const { return impl_->display.is_open(); }
std::int64_t Session::now_seconds() const { return impl_->display.now(); }
std::int64_t Session::delayed_ms() const { return impl_->display.delayed_ms; }
int Session::waits() const { return impl_->display.waits; }
// A step leaves the queue before it runs, so a check that is the last step already sees true here.
bool Session::script_done() const { return impl_->display.script.empty(); }

std::uint32_t rgb(int color) { return gfx::color_rgb(color); }

}  // namespace headless
