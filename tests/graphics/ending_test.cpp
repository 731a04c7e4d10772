// Endings from outside the game's flow: what a native window records while
// the game waits (its close request, a lost display, a quit signal) ends the
// wait and leaves the game's query as a gfx::GameEnded, once, after the
// input that came before it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/headless/fixed_text.h"
#include "graphics/queued_display.h"
#include "graphics/quit_signals.h"
#include "graphics/text.h"

namespace {

// A native window's shared wait over a script: each wake runs the next step,
// which queues input or records an ending as a back end would.
class ScriptedWindow final : public gfx::QueuedDisplay {
public:
    std::vector<std::function<void(gfx::InputQueue&)>> wakes;
    int waits = 0;
    std::uint32_t pixels[16 * 16] = {};

    gfx::Size screen_size() override { return {16, 16}; }
    gfx::PixelBuffer open(int, int, const char*) override { return {pixels, 16, 16, 16}; }
    void close() override {}
    void present(const gfx::Rect*, int) override {}
    void sleep_ms(int) override {}
    void lose() { lose_display(); }

private:
    void take_events(bool) override {}
    void wait_for_event() override {
        // A wait that nothing ends would go on for ever.
        if (static_cast<std::size_t>(waits) == wakes.size()) throw std::runtime_error("waited past the script");
        wakes[static_cast<std::size_t>(waits++)](queue_);
        if (queue_.empty()) gfx::answer_quit_signal();
    }
};

struct Case {
    const char* name;
    std::function<void()> happen;  // inside the window's wait
    gfx::Ending how;
    int signal;
};

TEST(Endings, AWaitEndsWithTheRecordedEndingAfterTheKeyBeforeIt) {
    const Case cases[] = {
        {"close request", [] { gfx::record_ending(gfx::Ending::closed); }, gfx::Ending::closed, 0},
        {"display lost", [] { gfx::record_ending(gfx::Ending::display_lost); }, gfx::Ending::display_lost, 0},
        {"quit signal", [] { gfx::notify_quit_signal(SIGTERM); }, gfx::Ending::signal, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWindow window;
        window.wakes.push_back([](gfx::InputQueue& queue) { queue.push_keys({'5'}); });
        window.wakes.push_back([&](gfx::InputQueue&) { c.happen(); });
        gfx::Display* previous = gfx::use_display(&window);
        gfx::TextRenderer* previous_text = gfx::use_text(&headless::fixed_text());
        gfx::catch_quit_signals();
        initwindow(16, 16, "t", 0, 0, false, true);

        EXPECT_EQ(kbhit(), 0);
        EXPECT_EQ(kbhit(), 1) << "the key that came first";
        EXPECT_EQ(getch(), '5');
        EXPECT_EQ(kbhit(), 0);
        bool ended = false;
        try {
            kbhit();
        } catch (const gfx::GameEnded& e) {
            ended = true;
            EXPECT_EQ(e.how, c.how);
            EXPECT_EQ(e.signal, c.signal);
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(window.waits, 2);
        EXPECT_FALSE(gfx::ending_recorded()) << "handed over once";
        EXPECT_NO_THROW(closegraph(-2)) << "the quit sequence's own calls go on";

        EXPECT_EQ(gfx::release_quit_signals(), 0) << "a signal handed over is not answered again";
        gfx::use_text(previous_text);
        gfx::use_display(previous);
    }
}

// The key and the loss come in one read, as when the server goes right
// after the player typed: the game still takes the key.
TEST(Endings, ALostDisplayEndsTheGameAfterTheKeysItSentBefore) {
    ScriptedWindow window;
    window.wakes.push_back([&](gfx::InputQueue& queue) {
        queue.push_keys({'5'});
        queue.push_keys({'6'});
        window.lose();
    });
    gfx::Display* previous = gfx::use_display(&window);
    gfx::TextRenderer* previous_text = gfx::use_text(&headless::fixed_text());
    initwindow(16, 16, "t", 0, 0, false, true);

    EXPECT_EQ(kbhit(), 0);
    ASSERT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), '5');
    EXPECT_EQ(kbhit(), 0);
    ASSERT_EQ(kbhit(), 1) << "the second key, with no wait";
    EXPECT_EQ(getch(), '6');
    try {
        kbhit();
        ADD_FAILURE() << "the game went on after the loss";
    } catch (const gfx::GameEnded& e) {
        EXPECT_EQ(e.how, gfx::Ending::display_lost);
    }
    EXPECT_EQ(window.waits, 1) << "no wait once the display is gone";
    EXPECT_NO_THROW(closegraph(-2));
    gfx::use_text(previous_text);
    gfx::use_display(previous);
}

// A logout can take the display and send a quit signal at once: the game
// ends as for the loss, with its code, as it did when the window recorded
// the loss at once.
TEST(Endings, ALostDisplayGoesBeforeAQuitSignalThatCameWithIt) {
    ScriptedWindow window;
    gfx::Display* previous = gfx::use_display(&window);
    gfx::TextRenderer* previous_text = gfx::use_text(&headless::fixed_text());
    gfx::catch_quit_signals();
    initwindow(16, 16, "t", 0, 0, false, true);

    window.lose();
    gfx::notify_quit_signal(SIGHUP);
    try {
        kbhit();
        ADD_FAILURE() << "the game went on";
    } catch (const gfx::GameEnded& e) {
        EXPECT_EQ(e.how, gfx::Ending::display_lost);
    }
    EXPECT_EQ(window.waits, 0);
    EXPECT_EQ(gfx::release_quit_signals(), SIGHUP) << "the signal was not handed over";
    gfx::use_text(previous_text);
    gfx::use_display(previous);
}

}  // namespace
