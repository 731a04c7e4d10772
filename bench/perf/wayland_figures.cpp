// The game's figures as a native Wayland client of a private headless sway,
// beside the same figures of its X window on a private Xvfb in the same
// run: exec to the first picture, resident memory on the board, idle CPU,
// and an arrow key to the picture sent.
//   wayland_figures --game EXE --data DIR [--seconds N] [--screen WxH] [--scale S]
//
// The first picture on Wayland is the window's mapping, which sway reports
// on its IPC socket: the window shows nothing before the title is drawn. On
// X it is the title's two labels polled on the screen, as perf_figures does.
// A key on Wayland is timed inside the game from its arrival to the commit
// of the redrawn cursor (libwayland's WAYLAND_DEBUG record); the compositor
// shows that commit at its next frame.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "click_points.h"
#include "game_process.h"
#include "measures.h"
#include "screen_polls.h"
#include "support/process.h"
#include "support/sway.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using perf::median;
using perf::ms_since;
using perf::require;

struct Options {
    std::filesystem::path game, data, input;
    double seconds = 5;
    int width = 1920, height = 1080, scale = 1;
    int starts = 10;
};

// The tests' keyboard and pointer on sway's seat.
class Input {
public:
    Input(const Options& o, const xtest::Sway& sway) : input_(sway, o.input.string()) {
        require(input_.ready(), "no virtual keyboard and pointer");
    }
    void send(const std::string& command) { require(input_.send(command), "input refused: " + command); }

private:
    xtest::SwayInput input_;
};

// The game on sway, its standard error (with WAYLAND_DEBUG's record when
// asked) in a file, since a pipe no one reads would stop it.
std::unique_ptr<xtest::Process> start_on_sway(const Options& o, const xtest::Sway& sway,
                                              const std::filesystem::path& folder, bool debug) {
    xtest::Spawn spawn;
    spawn.args = {"sh", "-c", "exec \"$0\" 2>\"$PWD/stderr\"", o.game.string()};
    spawn.env = sway.env();
    if (debug) spawn.env.push_back("WAYLAND_DEBUG=client");
    spawn.cwd = folder.string();
    auto game = std::make_unique<xtest::Process>(spawn);
    game->write_input("Perf\n");
    game->close_input();
    return game;
}

// The game process under the shell that started it.
pid_t game_pid(xtest::Process& shell) { return shell.pid(); }  // exec keeps the pid

// Exec to the window's mapping, `starts` times.
double startup_on_sway(const Options& o, const xtest::Sway& sway, Input& input) {
    std::vector<double> ms;
    for (int run = 0; run < o.starts; ++run) {
        perf::PlayFolder folder(o.data);
        xtest::Spawn watch;
        watch.args = {"stdbuf", "-oL", "swaymsg", "-r", "-m", "-t", "subscribe", "[\"window\"]"};
        watch.env = sway.env();
        xtest::Process events(watch);
        std::this_thread::sleep_for(200ms);  // subscribed
        const auto start = Clock::now();
        auto game = start_on_sway(o, sway, folder.path(), false);
        bool mapped = false;
        while (!mapped) {
            const std::optional<std::string> line = events.line(5s);
            if (!line) {
                std::ifstream err(folder.path() / "stderr");
                std::stringstream text;
                text << err.rdbuf();
                throw std::runtime_error("the game's window never mapped: " + text.str() + events.err());
            }
            mapped = line->find("\"change\": \"new\"") != std::string::npos ||
                     line->find("\"change\":\"new\"") != std::string::npos;
        }
        ms.push_back(ms_since(start));
        std::this_thread::sleep_for(200ms);
        input.send("key 1");  // ESC
        perf::end_game(*game, 3);
    }
    return median(ms);
}

double startup_on_x(const Options& o, const xtest::Screen& x, const perf::ClickPoints& p) {
    std::vector<double> ms;
    for (int run = 0; run < o.starts; ++run) {
        perf::PlayFolder folder(o.data);
        const auto start = Clock::now();
        const auto game = perf::start_game(o.game, folder.path(), x.name(), "");
        require(perf::wait_colour(x, p.start_game, perf::x_yellow, 5s) &&
                    perf::wait_colour(x, p.instructions, perf::x_yellow, 5s),
                "no title screen on X\n" + game->err());
        ms.push_back(ms_since(start));
        x.key("Escape");
        perf::end_game(*game, 3);
    }
    return median(ms);
}

// The times (ms, libwayland's clock) of each key event and of the first
// commit after it, from the WAYLAND_DEBUG record.
std::vector<double> key_to_commit(const std::filesystem::path& record) {
    std::ifstream in(record);
    std::string line;
    std::vector<double> out;
    double key = 0;
    bool waiting = false;  // a key came and its commit did not yet
    while (std::getline(in, line)) {
        if (line.size() < 3 || line[0] != '[') continue;
        const double t = std::atof(line.c_str() + 1);
        if (line.find("wl_keyboard@") != std::string::npos && line.find(".key(") != std::string::npos &&
            line.find(", 1)") != std::string::npos) {
            key = t;
            waiting = true;
        } else if (waiting && line.find("-> wl_surface@") != std::string::npos && line.find(".commit()") != std::string::npos) {
            out.push_back(t - key);
            waiting = false;
        }
    }
    return out;
}

struct Figures {
    double startup_ms = 0, rss_mb = 0, hwm_mb = 0, idle_title = 0, idle_board = 0, key_ms = 0, key_max_ms = 0;
};

double idle_percent(pid_t pid, double seconds) {
    const double before = perf::cpu_seconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 100.0 * (perf::cpu_seconds(pid) - before) / seconds;
}

Figures on_sway(const Options& o) {
    Figures f;
    xtest::Sway sway(o.width, o.height, o.scale);
    require(sway.ok(), sway.trouble());
    Input input(o, sway);
    f.startup_ms = startup_on_sway(o, sway, input);

    // A game played: idle on the title, a board dealt, arrows.
    perf::PlayFolder folder(o.data);
    auto game = start_on_sway(o, sway, folder.path(), true);
    const perf::ClickPoints p = perf::click_points(o.width, o.height);
    const int uw = o.width / o.scale, uh = o.height / o.scale;
    const auto click = [&](const xtest::Box& b) {
        input.send("move " + std::to_string(b.centre_x() / o.scale) + " " + std::to_string(b.centre_y() / o.scale) +
                   " " + std::to_string(uw) + " " + std::to_string(uh));
        std::this_thread::sleep_for(100ms);
        input.send("click");
        input.send("move 0 0 1 1");
        std::this_thread::sleep_for(300ms);
    };
    std::this_thread::sleep_for(1s);
    const pid_t pid = game_pid(*game);
    f.idle_title = idle_percent(pid, o.seconds);
    click(p.start_game);
    click(p.new_game);
    click(p.easy);
    std::this_thread::sleep_for(500ms);
    f.idle_board = idle_percent(pid, o.seconds);
    for (int k = 0; k < 40; ++k) {
        input.send(k % 8 < 4 ? "key 106" : "key 105");  // right, then left
        // Every tenth after a rest, when the spare buffer has gone.
        std::this_thread::sleep_for(k % 10 == 9 ? 1500ms : 20ms);
    }
    // At rest again, as a player looking at the board, past the second
    // after which the game lets a spare buffer go.
    std::this_thread::sleep_for(1500ms);
    const perf::Memory m = perf::memory(pid);
    f.rss_mb = m.rss_mb;
    f.hwm_mb = m.hwm_mb;
    input.send("key 1");
    perf::end_game(*game, 3);
    const std::vector<double> keys = key_to_commit(folder.path() / "stderr");
    f.key_ms = median(keys);
    if (std::getenv("TALVENORIX_BENCH_SAMPLES") != nullptr) {
        for (const double k : keys) std::fprintf(stderr, "key to commit: %.2f ms\n", k);
    }
    f.key_max_ms = keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
    return f;
}

Figures on_x(const Options& o) {
    Figures f;
    xtest::XServer server(o.width, o.height);
    require(!server.name().empty(), "no Xvfb");
    xtest::Screen x(server.name());
    require(x.ok(), "no X screen");
    const perf::ClickPoints p = perf::click_points(o.width, o.height);
    x.move(o.width - 1, o.height - 1);
    f.startup_ms = startup_on_x(o, x, p);
    perf::PlayFolder folder(o.data);
    const auto game = perf::start_game(o.game, folder.path(), x.name(), "Perf\n");
    require(perf::wait_colour(x, p.start_game, perf::x_yellow, 5s), "no title on X");
    f.idle_title = idle_percent(game->pid(), o.seconds);
    for (const xtest::Box& b : {p.start_game, p.new_game, p.easy}) {
        x.move(b.centre_x(), b.centre_y());
        std::this_thread::sleep_for(100ms);
        x.left_click();
        x.move(o.width - 1, o.height - 1);
        std::this_thread::sleep_for(300ms);
    }
    f.idle_board = idle_percent(game->pid(), o.seconds);
    for (int k = 0; k < 40; ++k) {
        x.key(k % 8 < 4 ? "Right" : "Left");
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(1500ms);
    const perf::Memory m = perf::memory(game->pid());
    f.rss_mb = m.rss_mb;
    f.hwm_mb = m.hwm_mb;
    f.key_ms = -1;  // perf_figures times it on the screen
    x.key("Escape");
    perf::end_game(*game, 3);
    return f;
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k], value = argv[k + 1];
        if (name == "--game") o.game = std::filesystem::absolute(value);
        else if (name == "--data") o.data = value;
        else if (name == "--input") o.input = std::filesystem::absolute(value);
        else if (name == "--seconds") o.seconds = std::atof(value.c_str());
        else if (name == "--scale") o.scale = std::atoi(value.c_str());
        else if (name == "--screen") {
            if (std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2) return std::nullopt;
        } else return std::nullopt;
    }
    if (o.game.empty() || o.data.empty() || o.input.empty() || o.scale < 1) return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> o = parse(argc, argv);
    if (!o) {
        std::fprintf(stderr,
                     "usage: wayland_figures --game EXE --data DIR --input WL_INPUT [--seconds N] [--screen WxH] "
                     "[--scale S]\n");
        return 2;
    }
    try {
        const Figures w = on_sway(*o), x = on_x(*o);
        const bool big = o->width * o->height > 1920 * 1200;
        std::printf("\nWayland (sway 1.7 headless, pixman, %dx%d scale %d) beside X (Xvfb %dx%d)\n", o->width,
                    o->height, o->scale, o->width, o->height);
        std::printf("%-44s %10s %10s %10s\n", "figure", "Wayland", "X", "target");
        std::printf("%-44s %10.1f %10.1f %10s\n", "exec to first picture, median of 10 (ms)", w.startup_ms,
                    x.startup_ms, "X + few");
        std::printf("%-44s %10.1f %10.1f %10d\n", "resident memory on the board at rest (MB)", w.rss_mb, x.rss_mb,
                    big ? 45 : 25);
        std::printf("%-44s %10.1f %10.1f %10d\n", "peak resident memory, VmHWM (MB)", w.hwm_mb, x.hwm_mb, big ? 45 : 25);
        std::printf("%-44s %10.2f %10.2f %10d\n", "idle CPU, title screen (%)", w.idle_title, x.idle_title, 1);
        std::printf("%-44s %10.2f %10.2f %10d\n", "idle CPU, board screen (%)", w.idle_board, x.idle_board, 1);
        std::printf("%-44s %10.2f %10s %10d\n", "arrow key to commit, median (ms)", w.key_ms, "-", 10);
        std::printf("%-44s %10.2f %10s %10d\n", "arrow key to commit, max (first after rest)", w.key_max_ms, "-", 10);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wayland_figures: %s\n", e.what());
        return 1;
    }
    return 0;
}
