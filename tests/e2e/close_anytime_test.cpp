// Close requests at random moments on a busy machine: on the title, on the
// menus, on the board and during the board's pause after a key. Every one
// ends the game with exit code 0 and leaves the save file as it was. The
// test loads the machine itself while it runs, with busy processes and many
// short games side by side, each lane on a screen of its own; the time from each request to the
// game's end is printed (the game aims at 100 ms), never asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "player.h"

namespace e2e {
namespace {

enum class Moment { title, menus, board, pause };
constexpr Moment moments[] = {Moment::title, Moment::menus, Moment::board, Moment::pause};
const char* name_of(Moment moment) {
    switch (moment) {
    case Moment::title: return "the title";
    case Moment::menus: return "the menus";
    case Moment::board: return "the board";
    case Moment::pause: return "the board's pause";
    }
    return "?";
}

void wait_ms(std::mt19937& random, int most) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, most)(random)));
}

// One game, taken to `moment` and asked to close there: what went wrong, or
// nothing; the time from the request to its end in `ms`.
std::string close_at(Moment moment, const Screen& screen, const PlayDir& dir, std::mt19937& random, double& ms) {
    Game game(screen, dir, "Ana");
    if (!game.window()) return "no window: " + game.process().err();
    const Layout& at = game.layout();
    // What the screen showed when a step went wrong, kept beside the files.
    auto trouble = [&] {
        save_png(screen.grab(), dir.file("failure.png"));
        return game.trouble();
    };
    switch (moment) {
    case Moment::title:
        wait_ms(random, 300);
        break;
    case Moment::menus:
        // Either menu, with the pointer resting or just moved onto a label.
        if (!game.shows_only(at.title_screen()) || !game.click(at.start_joc())) return trouble();
        if (random() % 2 == 0 && (!game.shows_only(at.choice_screen()) || !game.click(at.joc_nou())))
            return trouble();
        if (random() % 2 == 0) screen.move(at.back().centre_x(), at.back().centre_y());
        wait_ms(random, 60);
        break;
    case Moment::board:
        if (!game.deal(1) || !game.board()) return trouble();
        wait_ms(random, 60);
        break;
    case Moment::pause:
        // Each arrow ends in the board's pause of 10 ms.
        if (!game.deal(1) || !game.board()) return trouble();
        for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) game.press(k % 2 == 0 ? "Left" : "Right");
        wait_ms(random, 12);
        break;
    }
    const auto asked = std::chrono::steady_clock::now();
    screen.request_close(*game.window());
    const auto code = game.process().exit_code(5s);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    if (!code) return "still running 5 s after the close request";
    if (*code != 0) return "exit code " + std::to_string(*code) + ": " + game.process().err();
    return {};
}

// Processes that keep a core busy until they go.
std::vector<std::unique_ptr<Process>> busy_cores(unsigned count) {
    std::vector<std::unique_ptr<Process>> busy;
    Spawn spawn;
    spawn.args = {"sh", "-c", "while :; do :; done"};
    spawn.env = environment("");
    spawn.quiet = true;
    for (unsigned k = 0; k < count; ++k) busy.push_back(std::make_unique<Process>(spawn));
    return busy;
}

TEST(CloseAnyTime, EveryRequestEndsTheGameWithCodeZeroAndSavesNothing) {
    // Half the cores kept busy, and eight games at a time: with the rest of
    // the tests beside it the machine is loaded well beyond its cores.
    const unsigned busy_count = std::max(2u, std::thread::hardware_concurrency() / 2);
    const unsigned lanes = 8, runs = 30;  // 240 requests, 60 at each moment
    const unsigned seed = std::random_device{}();
    const std::string before = save_text(stored_easy_game());
    ASSERT_TRUE(parse_save(before)) << "the stored game is not a save file";

    std::mutex lock;
    std::vector<std::string> failures;
    std::vector<double> latencies;
    const auto busy = busy_cores(busy_count);
    std::vector<std::thread> threads;
    for (unsigned lane = 0; lane < lanes; ++lane) {
        threads.emplace_back([&, lane] {
            auto fail = [&](const std::string& what) {
                const std::lock_guard<std::mutex> hold(lock);
                failures.push_back("lane " + std::to_string(lane) + ": " + what);
            };
            XServer server(1024, 768);
            if (server.name().empty()) return fail("Xvfb could not be started");
            const Screen screen(server.name());
            if (!screen.ok()) return fail("no connection to " + server.name());
            PlayDir dir;
            dir.write_known_library();
            const std::string file = dir.file("salvare.in");
            std::mt19937 random(seed + lane);
            for (unsigned run = 0; run < runs; ++run) {
                const Moment moment = moments[(run + lane) % 4];
                if (!write_file(file, before)) return fail("cannot write the save file");
                auto names = files_in(dir.path());
                names.insert(".salvare.in.lock");  // the game's lock file stays, as it must
                double ms = 0;
                std::string trouble = close_at(moment, screen, dir, random, ms);
                if (trouble.empty() && read_file(file) != before) trouble = "the save file was changed";
                if (trouble.empty() && files_in(dir.path()) != names) trouble = "the game left files behind";
                if (!trouble.empty()) {
                    dir.keep();
                    fail("run " + std::to_string(run) + ", on " + name_of(moment) + ": " + trouble + " (kept in " +
                         dir.path() + ")");
                }
                const std::lock_guard<std::mutex> hold(lock);
                if (trouble.empty()) latencies.push_back(ms);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    for (const std::string& failure : failures) ADD_FAILURE() << failure << " (seed " << seed << ")";
    EXPECT_EQ(latencies.size(), std::size_t{lanes} * runs);
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](std::size_t percent) { return latencies[(latencies.size() - 1) * percent / 100]; };
    std::printf("%zu close requests with %u busy processes: ended after %.0f ms (median), %.0f ms (99th "
                "percentile), %.0f ms (longest); %zu over 100 ms\n",
                latencies.size(), busy_count, at(50), at(99), latencies.back(),
                static_cast<std::size_t>(std::count_if(latencies.begin(), latencies.end(),
                                                       [](double ms) { return ms > 100; })));
}

}  // namespace
}  // namespace e2e
