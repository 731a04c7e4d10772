// The game beside the Sudoku games Debian installs, in one run: exec to the
// first picture on a local X screen at 1920x1080 and 3840x2160 and on a
// headless sway, resident memory once it shows, and over TCP with no
// MIT-SHM (a relay on the loopback counting the bytes, with a round trip of
// 0 and 50 ms) the bytes and time to the first picture, the round trips
// they took, and for the game the bytes of its title to its board and of
// the arrows on its board.
//
//   peer_figures --game EXE [--before EXE] --data DIR [--runs N] [--remote-runs N] [local] [remote] [sway]
//   (the sections named, all three by default)
//
// The first picture is judged alike for every program: the last change of
// the screen before it stays still for half a second (X: the server's
// Damage reports; sway: its screen taken with grim again and again, the
// first take equal to the one it settles on). Each program runs once more
// than counted, first, to warm the caches, and the programs take turns run
// by run. Peers missing from the machine are left out of the tables.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "click_points.h"
#include "peer_programs.h"
#include "game_process.h"
#include "measures.h"
#include "screen_changes.h"
#include "screen_polls.h"
#include "support/process.h"
#include "support/relay.h"
#include "support/sway.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;
using namespace perf;
using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<Program> programs;
    std::filesystem::path data;
    int runs = 7, remote_runs = 3;
    std::vector<std::string> sections;
};

struct Start {
    double first_ms = 0, picture_ms = 0, rss_mb = 0;
    std::uint64_t sent = 0, received = 0;  // through the relay, when there is one
};

// ---- Local X ---------------------------------------------------------------

// `still`: how long the screen must stand still after a change to count as
// done; over a slow line a program may ask its way for many round trips
// between two changes.
std::vector<std::vector<Start>> on_x(const Options& o, const Homes& homes, const SessionBus& bus,
                                     const std::string& display, const xtest::Relay* relay, int runs,
                                     std::chrono::milliseconds still) {
    perf::ScreenChanges changes(display);
    require(changes.ok(), "no Damage on " + display);
    const xtest::Screen screen(display);
    const perf::ClickPoints at = perf::click_points(screen.width(), screen.height());
    screen.move(screen.width() - 1, screen.height() - 1);  // off every button
    const std::string client_display = relay ? relay->name() : display;
    std::vector<std::vector<Start>> out(o.programs.size());
    for (int run = 0; run <= runs; ++run) {
        for (std::size_t k = 0; k < o.programs.size(); ++k) {
            changes.drop();
            const std::uint64_t sent = relay ? relay->sent() : 0, received = relay ? relay->received() : 0;
            const auto t0 = Clock::now();
            auto process = start(o.programs[k], homes.of(k), xtest::environment(client_display), bus, false);
            const auto seen = changes.settle(t0, still, 30s);
            require(seen.has_value(), o.programs[k].name + " showed nothing on " + display);
            // The game's picture is known: the judge must have waited for it.
            require(!o.programs[k].game || (perf::has_colour(screen, at.start_game, perf::x_yellow) &&
                                            perf::has_colour(screen, at.instructions, perf::x_yellow)),
                    o.programs[k].name + ": the screen stood still before the title was drawn, on " +
                        client_display);
            Start s{seen->first_ms, seen->last_ms, perf::memory(process->pid()).rss_mb};
            if (relay) s.sent = relay->sent() - sent, s.received = relay->received() - received;
            if (run > 0) out[k].push_back(s);
            stop(*process);
            std::this_thread::sleep_for(300ms);
        }
    }
    return out;
}

// Bytes the clients have sent since `from` once they have sent nothing for
// a while.
std::uint64_t settled_bytes(const xtest::Relay& relay, std::uint64_t from) {
    return relay.sent_once_quiet(300ms) - from;
}

struct Remote {
    std::uint64_t title_to_board = 0;
    std::vector<std::uint64_t> arrows;  // each alone, along the middle row
};

// The game over the relay: its title, the board dealt through the menus
// (the pointer driven on the server itself), eight arrows one at a time:
// what one costs depends on the digits in the cells it leaves and enters.
Remote game_remote(const Program& p, const std::filesystem::path& home, const SessionBus& bus,
                   const std::string& display, const xtest::Relay& relay) {
    const xtest::Screen screen(display);
    const perf::ClickPoints at = perf::click_points(screen.width(), screen.height());
    screen.move(screen.width() - 1, screen.height() - 1);
    auto game = start(p, home, xtest::environment(relay.name()), bus, false);
    perf::ScreenChanges changes(display);
    require(changes.settle(Clock::now(), 500ms, 30s).has_value(), "the game showed nothing over TCP");
    Remote r;
    std::uint64_t mark = relay.sent();
    for (const xtest::Box& b : {at.start_game, at.new_game, at.easy}) {
        screen.move(b.centre_x(), b.centre_y());
        std::this_thread::sleep_for(300ms);
        screen.left_click();
        std::this_thread::sleep_for(300ms);
    }
    screen.move(screen.width() - 1, screen.height() - 1);
    r.title_to_board = settled_bytes(relay, mark);
    require(perf::wait_pixel(screen, at.cell_x(5), at.cell_y(5), perf::x_green, 2s), "no board over TCP");
    for (const char* key : {"Left", "Left", "Left", "Left", "Right", "Right", "Right", "Right"}) {
        mark = relay.sent();
        screen.key(key);
        r.arrows.push_back(settled_bytes(relay, mark));
    }
    stop(*game);
    return r;
}

// One arrow key on a peer's first screen, the pointer over its window.
std::uint64_t peer_arrow(const Program& p, const std::filesystem::path& home, const SessionBus& bus,
                         const std::string& display, const xtest::Relay& relay) {
    const xtest::Screen screen(display);
    auto peer = start(p, home, xtest::environment(relay.name()), bus, false);
    perf::ScreenChanges changes(display);
    require(changes.settle(Clock::now(), 500ms, 30s).has_value(), p.name + " showed nothing over TCP");
    const auto window = screen.window_of(peer->pid());
    if (window) {
        const xtest::Box box = screen.box_of(*window);
        screen.move(box.centre_x(), box.centre_y());
        std::this_thread::sleep_for(300ms);
    }
    relay.sent_once_quiet(300ms);
    const std::uint64_t mark = relay.sent();
    screen.key("Right");
    const std::uint64_t arrow = settled_bytes(relay, mark);
    stop(*peer);
    return arrow;
}

// ---- Sway ------------------------------------------------------------------

struct SwayStarts {
    std::vector<double> picture_ms;  // each program's median
    double take_ms = 0;              // one take of the screen, the judge's step
};

SwayStarts on_sway(const Options& o, const Homes& homes, const SessionBus& bus, int width, int height) {
    xtest::Sway sway(width, height, 1);
    require(sway.ok(), sway.trouble());
    std::vector<std::vector<double>> ms(o.programs.size());
    std::vector<double> steps;
    for (int run = 0; run <= o.runs; ++run) {
        for (std::size_t k = 0; k < o.programs.size(); ++k) {
            if (!o.programs[k].wayland) continue;
            // The screen taken again and again: the time each take ended.
            std::vector<std::pair<double, std::vector<std::uint32_t>>> takes;
            const auto t0 = Clock::now();
            auto process = start(o.programs[k], homes.of(k), sway.env(), bus, true);
            double last_change = 0;
            while (ms_since(t0) < 30000) {
                const auto image = sway.grab();
                require(image.has_value(), "grim took no picture of sway");
                const double at = ms_since(t0);
                if (!takes.empty()) steps.push_back(at - takes.back().first);
                if (!takes.empty() && takes.back().second != image->pixels) last_change = at;
                takes.emplace_back(at, image->pixels);
                if (last_change > 0 && at - last_change >= 500) break;
            }
            const auto& settled = takes.back().second;
            const auto first = std::find_if(takes.begin(), takes.end(), [&](const auto& t) { return t.second == settled; });
            if (run > 0) ms[k].push_back(first->first);
            stop(*process);
            std::this_thread::sleep_for(300ms);
        }
    }
    SwayStarts out;
    for (const auto& m : ms) out.picture_ms.push_back(median(m));
    out.take_ms = median(steps);
    return out;
}

// ---- The tables ------------------------------------------------------------

void header(const Options& o, const char* first) {
    std::printf("%-44s", first);
    for (const Program& p : o.programs) std::printf(" | %12s", p.name.c_str());
    std::printf("\n");
}

void row(const Options& o, const std::string& what, const std::function<std::string(std::size_t)>& cell) {
    std::printf("%-44s", what.c_str());
    for (std::size_t k = 0; k < o.programs.size(); ++k) std::printf(" | %12s", cell(k).c_str());
    std::printf("\n");
}

std::string number(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// The game (the first program) over the fastest other program but the
// game before.
std::string ratio_line(const Options& o, const std::vector<double>& ms) {
    double fastest = 0;
    std::string who;
    for (std::size_t k = 1; k < o.programs.size(); ++k) {
        if (o.programs[k].game || ms[k] <= 0) continue;
        if (fastest == 0 || ms[k] < fastest) fastest = ms[k], who = o.programs[k].name;
    }
    if (fastest == 0) return "no peer measured";
    const double r = ms[0] / fastest;
    return "game / fastest peer (" + who + "): " + number(r, 2) + " (target at most 0.80: " +
           (r <= 0.8 ? "met" : "MISSED") + ")";
}

void local_tables(const Options& o, const Homes& homes, const SessionBus& bus) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const xtest::XServer server(w, h);
        require(!server.name().empty(), "Xvfb did not start");
        const auto starts = on_x(o, homes, bus, server.name(), nullptr, o.runs, 500ms);
        std::printf("\nLocal X, Xvfb %dx%d, no window manager; median of %d (ms from exec, MB)\n", w, h, o.runs);
        header(o, "figure");
        std::vector<double> picture;
        const auto median_of = [&](std::size_t k, double Start::*field) {
            std::vector<double> v;
            for (const Start& s : starts[k]) v.push_back(s.*field);
            return median(v);
        };
        for (std::size_t k = 0; k < o.programs.size(); ++k) picture.push_back(median_of(k, &Start::picture_ms));
        row(o, "first change on the screen", [&](std::size_t k) { return number(median_of(k, &Start::first_ms), 1); });
        row(o, "exec to first picture", [&](std::size_t k) { return number(picture[k], 1); });
        row(o, "resident memory at the first picture", [&](std::size_t k) { return number(median_of(k, &Start::rss_mb), 1); });
        std::printf("%s\n", ratio_line(o, picture).c_str());
        std::fflush(stdout);
    }
}

void remote_tables(const Options& o, const Homes& homes, const SessionBus& bus) {
    const xtest::XServer server(1920, 1080, 24, xtest::XServer::Reach::remote);
    require(!server.name().empty(), "no Xvfb listening on TCP");
    std::vector<std::vector<Start>> at[2];
    for (int i = 0; i < 2; ++i) {
        const xtest::Relay relay(server.name(), std::chrono::milliseconds(i == 0 ? 0 : 25));
        require(!relay.name().empty(), "the relay found no free port");
        // At 50 ms the screen must stand still for 60 round trips.
        at[i] = i == 0 ? on_x(o, homes, bus, server.name(), &relay, o.runs, 500ms)
                       : on_x(o, homes, bus, server.name(), &relay, o.remote_runs, 3000ms);
    }
    const xtest::Relay relay(server.name());
    const Remote game = game_remote(o.programs[0], homes.of(0), bus, server.name(), relay);
    std::vector<std::uint64_t> arrows;
    for (std::size_t k = 0; k < o.programs.size(); ++k) {
        const auto median_arrow = [](const Remote& r) {
            std::vector<double> v(r.arrows.begin(), r.arrows.end());
            return static_cast<std::uint64_t>(median(v));
        };
        arrows.push_back(k == 0 ? median_arrow(game)
                         : o.programs[k].game
                             ? median_arrow(game_remote(o.programs[k], homes.of(k), bus, server.name(), relay))
                             : peer_arrow(o.programs[k], homes.of(k), bus, server.name(), relay));
    }
    const auto med = [&](int i, std::size_t k, const std::function<double(const Start&)>& f) {
        std::vector<double> v;
        for (const Start& s : at[i][k]) v.push_back(f(s));
        return median(v);
    };
    std::printf("\nOver TCP with no MIT-SHM, Xvfb 1920x1080 through a relay on the loopback; medians of %d (RTT 0) "
                "and %d (RTT 50 ms)\n", o.runs, o.remote_runs);
    header(o, "figure");
    const auto kb = [](double bytes) { return number(bytes / 1000.0, 1); };
    row(o, "kB sent to the first picture", [&](std::size_t k) { return kb(med(0, k, [](const Start& s) { return double(s.sent); })); });
    row(o, "kB received to the first picture", [&](std::size_t k) { return kb(med(0, k, [](const Start& s) { return double(s.received); })); });
    row(o, "exec to first picture, RTT 0 (ms)", [&](std::size_t k) { return number(med(0, k, [](const Start& s) { return s.picture_ms; }), 1); });
    row(o, "exec to first picture, RTT 50 ms (ms)", [&](std::size_t k) { return number(med(1, k, [](const Start& s) { return s.picture_ms; }), 1); });
    row(o, "round trips to it ((RTT 50 - RTT 0) / 50 ms)", [&](std::size_t k) {
        return number((med(1, k, [](const Start& s) { return s.picture_ms; }) -
                       med(0, k, [](const Start& s) { return s.picture_ms; })) / 50.0, 0);
    });
    row(o, "kB sent for one arrow (games: median of 8)", [&](std::size_t k) { return kb(double(arrows[k])); });
    const auto [least, most] = std::minmax_element(game.arrows.begin(), game.arrows.end());
    std::printf("the game, title to board: %.1f kB sent (target at most 1,000 kB); one arrow on the board: "
                "%.2f-%.2f kB (target at most 4 kB); peers' arrow on their first screen\n",
                static_cast<double>(game.title_to_board) / 1000.0, static_cast<double>(*least) / 1000.0,
                static_cast<double>(*most) / 1000.0);
    std::fflush(stdout);
}

void sway_table(const Options& o, const Homes& homes, const SessionBus& bus) {
    const SwayStarts starts = on_sway(o, homes, bus, 1920, 1080);
    const std::vector<double>& ms = starts.picture_ms;
    std::printf("\nSway 1.7 headless (pixman, no Xwayland), 1920x1080 scale 1; median of %d, ms from exec "
                "(one take of the screen: %.1f ms)\n", o.runs, starts.take_ms);
    header(o, "figure");
    row(o, "exec to first picture (grim)", [&](std::size_t k) { return o.programs[k].wayland ? number(ms[k], 1) : std::string("X only"); });
    std::printf("%s\n", ratio_line(o, ms).c_str());
    std::fflush(stdout);
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int k = 1; k < argc; k += 2) {
        const std::string name = argv[k];
        if (name == "local" || name == "remote" || name == "sway") {
            o.sections.push_back(name);
            --k;
            continue;
        }
        if (k + 1 == argc) return std::nullopt;
        const std::string value = argv[k + 1];
        if (name == "--game") o.programs.insert(o.programs.begin(), {"game", std::filesystem::absolute(value), true});
        else if (name == "--before") o.programs.push_back({"game before", std::filesystem::absolute(value), true});
        else if (name == "--data") o.data = std::filesystem::absolute(value);
        else if (name == "--runs") o.runs = std::atoi(value.c_str());
        else if (name == "--remote-runs") o.remote_runs = std::atoi(value.c_str());
        else return std::nullopt;
    }
    if (o.sections.empty()) o.sections = {"local", "remote", "sway"};
    if (o.programs.empty() || !o.programs[0].game || o.data.empty() || o.runs < 1 || o.remote_runs < 1)
        return std::nullopt;
    // Debian's own Sudoku games; FLTK's draws on X alone.
    for (const Program& peer : {Program{"GNOME Sudoku", "/usr/games/gnome-sudoku"},
                                Program{"Solo", "/usr/games/sgt-solo"},
                                Program{"flsudoku", "/usr/games/flsudoku", false, false}}) {
        if (std::filesystem::exists(peer.executable)) o.programs.push_back(peer);
        else std::fprintf(stderr, "peer_figures: %s is not installed: left out\n", peer.executable.c_str());
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> o = parse(argc, argv);
    if (!o) {
        std::fprintf(stderr, "usage: peer_figures --game EXE [--before EXE] --data DIR [--runs N] [--remote-runs N] "
                             "[local] [remote] [sway]\n");
        return 2;
    }
    try {
        const SessionBus bus;
        require(!bus.address().empty(), "no session bus (dbus-daemon)");
        const Homes homes(o->programs.size(), o->data);
        for (const Program& p : o->programs) std::printf("%-12s %s\n", p.name.c_str(), p.executable.c_str());
        for (const std::string& section : o->sections) {
            if (section == "local") local_tables(*o, homes, bus);
            if (section == "remote") remote_tables(*o, homes, bus);
            if (section == "sway") sway_table(*o, homes, bus);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "peer_figures: %s\n", e.what());
        return 1;
    }
    return 0;
}
