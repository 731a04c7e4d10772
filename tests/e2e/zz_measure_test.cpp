#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include "play_files.h"
#include "player.h"
#include "support/relay.h"
#include "x_tools.h"
namespace e2e {
namespace {
TEST(Measure, RemoteStart) {
    for (int size : {1024, 1920}) {
    for (int delay : {0, 25}) {
        for (int run = 0; run < 3; ++run) {
            XServer server(size, size == 1024 ? 768 : 1080, 24, XServer::Reach::remote);
            xtest::Relay relay(server.name(), std::chrono::milliseconds(delay));
            Screen screen(server.name());
            PlayDir dir;
            dir.write_known_library();
            const auto t0 = std::chrono::steady_clock::now();
            Game game(screen, dir, "Ana", {"DISPLAY=" + relay.name()});
            ASSERT_TRUE(game.window());
            ASSERT_TRUE(game.shows(game.layout().start_joc(), Look::yellow));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::printf("size %d rtt %d: exec to title %.0f ms, sent %llu received %llu\n", size, delay * 2, ms,
                        (unsigned long long)relay.sent(), (unsigned long long)relay.received());
        }
    }
    }
}
TEST(Measure, LocalStart) {
    for (int size : {1920, 3840}) {
        for (int run = 0; run < 5; ++run) {
            XServer server(size, size == 1920 ? 1080 : 2160);
            Screen screen(server.name());
            PlayDir dir;
            dir.write_known_library();
            const auto t0 = std::chrono::steady_clock::now();
            Game game(screen, dir, "Ana");
            ASSERT_TRUE(game.window());
            const int k = size / 1920;
            Box b = Layout{1920, 1080}.start_joc();
            b = {b.x * k, b.y * k, b.w * k, b.h * k};
            ASSERT_TRUE(eventually([&] { return look_of(screen.grab(b), b) == Look::yellow; }, 10s));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::printf("local %d: exec to title %.1f ms\n", size, ms);
        }
    }
}
}  // namespace
}  // namespace e2e
