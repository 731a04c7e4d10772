// Window figures under X: CPU of a window that waits in a polling loop, of a
// loop that never waits, and while the pointer sweeps over the window; the
// time from a key to its pixels on the screen; resident memory of the
// full-screen window, all on a private 1920x1080 Xvfb of its own.
//
//   window_figures [seconds]     measures (each CPU figure over `seconds`, 10)
//   window_figures window MODE   the measured window: MODE poll or busy
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "perf/game_process.h"
#include "support/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ---- The measured window ---------------------------------------------------

// Packed 0x00BBGGRR marker colours, one after the other on each key.
constexpr int marker_colors[] = {0x336699, 0x22CC44, 0xAA2288};
constexpr int marker_x = 50, marker_y = 50;  // a pixel inside the marker
// The button the sweep passes near, as on the title screen.
constexpr int button_x = 600, button_y = 500;
const char* const button_text = "Start joc";

void draw_marker(int color) {
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    const int square[] = {10, 10, 109, 10, 109, 109, 10, 109};
    fillpoly(4, square);
}

void draw_button(bool lit) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    setcolor(lit ? GREEN : YELLOW);
    outtextxy(button_x, button_y, button_text);
}

// A screen like the game's menus: it polls the keyboard and the mouse without
// pause, lights its button under the pointer and repaints the marker on a key.
int run_window(bool busy) {
    auto display = gfx::make_x11_display();
    gfx::use_display(display.get());
    gfx::connect_display();
    setcurrentwindow(initwindow(getmaxwidth() + 2, getmaxheight() + 25, "Talvenorix", -2, -25, false, true));
    draw_button(false);
    draw_marker(marker_colors[0]);
    std::printf("ready\n");
    std::fflush(stdout);
    if (busy) {
        // What a back end that never waits would cost.
        gfx::InputState input;
        for (;;) gfx::current_display()->pump(input, false);
    }
    int next = 0;
    bool lit = false;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int right = button_x + textwidth(button_text), bottom = button_y + textheight(button_text);
    for (;;) {
        if (kbhit() != 0) {
            getch();
            next = (next + 1) % 3;
            draw_marker(marker_colors[next]);
        }
        const int x = mousex(), y = mousey();
        const bool over = x >= button_x && x <= right && y >= button_y && y <= bottom;
        if (over != lit) {
            lit = over;
            draw_button(lit);
        }
        if (ismouseclick(WM_LBUTTONDOWN)) clearmouseclick(WM_LBUTTONDOWN);
    }
}

// ---- Measuring -------------------------------------------------------------

// The measured window in `mode`, once it says it is ready.
std::unique_ptr<xtest::Process> start_window(const std::string& display, const char* mode) {
    xtest::Spawn spawn;
    spawn.args = {std::filesystem::read_symlink("/proc/self/exe").string(), "window", mode};
    spawn.env = xtest::environment(display);
    auto window = std::make_unique<xtest::Process>(spawn);
    if (window->line(10s) != "ready") {
        std::fprintf(stderr, "the %s window did not start\n", mode);
        std::exit(1);
    }
    return window;
}

// Share of one core the process uses while `meanwhile` runs (or a pause),
// from the exact run time of its threads.
template <class F>
double cpu_share(pid_t pid, F meanwhile) {
    const double before = perf::run_seconds(pid);
    const auto start = Clock::now();
    meanwhile();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (perf::run_seconds(pid) - before) / wall;
}

std::string memory_line(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line, out;
    while (std::getline(status, line)) {
        for (const char* key : {"VmRSS:", "RssAnon:", "RssFile:", "RssShmem:"}) {
            if (line.rfind(key, 0) == 0) {
                const long kb = std::atol(line.c_str() + std::strlen(key));
                char part[64];
                std::snprintf(part, sizeof part, "%s %.1f MB  ", key, static_cast<double>(kb) / 1024.0);
                out += part;
            }
        }
    }
    return out;
}

// Waits until (x, y) differs from `old`, looking without pause; false after 2 s.
bool changes(const xtest::Screen& screen, int x, int y, std::uint32_t old) {
    const auto until = Clock::now() + 2s;
    while (Clock::now() < until) {
        if (screen.pixel(x, y) != old) return true;
    }
    return false;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

int measure(double seconds) {
    const xtest::XServer server(1920, 1080);
    const xtest::Screen screen(server.name());
    if (server.name().empty() || !screen.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const auto pause = std::chrono::duration<double>(seconds);
    std::printf("X screen %dx%d, each CPU figure over %.0f s\n", screen.width(), screen.height(), seconds);

    // Pointer away from the button, onto the window, keys going to it.
    screen.move(1000, 100);
    {
        const auto w = start_window(server.name(), "poll");
        std::this_thread::sleep_for(500ms);
        std::printf("idle, the window polls for input:      %7.3f%% of a core\n",
                    cpu_share(w->pid(), [&] { std::this_thread::sleep_for(pause); }));

        const int moves_per_second = 125;
        const double sweep = cpu_share(w->pid(), [&] {
            const auto start = Clock::now();
            for (int i = 0; Clock::now() - start < pause; ++i) {
                // Back and forth along a line above the button.
                const int x = 200 + (i * 7) % 1400;
                screen.move(x, 300 + (i % 2));
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / moves_per_second));
            }
        });
        std::printf("pointer sweeping, %d moves a second:  %7.3f%% of a core\n", moves_per_second, sweep);

        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            const std::uint32_t old = screen.pixel(marker_x, marker_y);
            const auto start = Clock::now();
            screen.key("space");
            if (!changes(screen, marker_x, marker_y, old)) {
                std::fprintf(stderr, "a key did not change the screen\n");
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(10ms);
        }
        std::printf("key to pixels on the screen (%zu keys): median %.2f ms, 95th %.2f ms, max %.2f ms\n",
                    ms.size(), percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 1.0));
        std::printf("resident memory, full-screen window:  %s\n", memory_line(w->pid()).c_str());
    }
    {
        const auto w = start_window(server.name(), "busy");
        std::this_thread::sleep_for(500ms);
        std::printf("a loop that never waits (comparison): %7.3f%% of a core\n",
                    cpu_share(w->pid(), [&] { std::this_thread::sleep_for(pause); }));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "window") == 0) {
        return run_window(std::strcmp(argv[2], "busy") == 0);
    }
    return measure(argc == 2 ? std::atof(argv[1]) : 10.0);
}
