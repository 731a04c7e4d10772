// The performance record: runs the real game and the never-waiting baseline
// under X, drives them with XTest, and prints their figures side by side with
// the targets, together with the board screen's headless drawing costs.
//
//   perf_figures --game EXE --baseline EXE --board-bench EXE --data DIR
//                [--seconds N] [--keys N] [--starts N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "click_points.h"
#include "game_process.h"
#include "measures.h"
#include "headless_figures.h"
#include "screen_polls.h"
#include "support/x_display.h"

namespace {

using namespace perf;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    std::filesystem::path game, baseline, board_bench, data;
    double seconds = 10;  // each CPU figure
    int keys = 100;       // key-to-pixels samples
    int starts = 10;      // start-up runs
    int width = 1920, height = 1080;  // the X screen (board_bench has 1920x1080 and 3840x2160)
};

// Median, 95th percentile and maximum of a set of times in ms.
struct Spread {
    double median = 0, p95 = 0, max = 0;
};

Spread spread(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) {
        return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1) + 0.5)];
    };
    return {at(0.5), at(0.95), ms.back()};
}

// A share of one core over an interval, in %: from the clock ticks charged
// in /proc/<pid>/stat, and from the exact run time.
struct Cpu {
    double ticks = 0, exact = 0;
};

struct Figures {
    Cpu idle_title, sweep_title, hover, idle_board;
    Spread pointer, key;  // ms
    double startup_ms = 0;
    Memory memory;
};

// Share of one core the game used while `meanwhile` ran.
template <class F>
Cpu cpu_share(const xtest::Process& game, F meanwhile) {
    const pid_t pid = game.pid();
    const double ticks = cpu_seconds(pid), exact = run_seconds(pid);
    const auto start = Clock::now();
    meanwhile();
    const double wall = ms_since(start) / 1000.0;
    return {100.0 * (cpu_seconds(pid) - ticks) / wall, 100.0 * (run_seconds(pid) - exact) / wall};
}

class Driver {
public:
    Driver(const xtest::Screen& screen, const Options& options)
        : x_(screen),
          o_(options),
          p_(click_points(screen.width(), screen.height())),
          rest_x_(screen.width() - 10),
          rest_y_(10) {}

    // One whole run: title, hover, the road to a dealt board, keys on it.
    void play(const std::filesystem::path& executable, Figures& f) {
        PlayFolder folder(o_.data);
        x_.move(rest_x_, rest_y_);
        const auto game = start_game(executable, folder.path(), x_.name(), "Perf\n");
        require(game->started(), "could not start " + executable.string());
        try {
            play_in(*game, f);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(e.what()) + "\n" + game->err());
        }
        x_.key("Escape");
        end_game(*game, 3);
    }

    // Exec to the drawn title screen with standard input already at its end.
    double startup(const std::filesystem::path& executable) {
        PlayFolder folder(o_.data);
        x_.move(rest_x_, rest_y_);
        std::vector<double> ms;
        for (int run = 0; run < o_.starts; ++run) {
            const auto start = Clock::now();
            const auto game = start_game(executable, folder.path(), x_.name(), "");
            require(game->started(), "could not start " + executable.string());
            require(wait_colour(x_, p_.start_game, x_yellow, 5s) && wait_colour(x_, p_.instructions, x_yellow, 5s),
                    "no title screen after start-up\n" + game->err());
            ms.push_back(ms_since(start));
            x_.key("Escape");
            end_game(*game, 3);
        }
        return spread(ms).median;
    }

    // The same sweep over a bare Xlib window: what any X program pays here.
    Cpu reference_sweep(const std::filesystem::path& self) {
        PlayFolder folder(o_.data);
        x_.move(rest_x_, rest_y_);
        const auto window = start_game(self, folder.path(), x_.name(), "", {"--reference-window"});
        require(window->started(), "could not start the reference window");
        rest(500ms);
        return sweep(*window);
    }

private:
    void rest(std::chrono::milliseconds pause) const { std::this_thread::sleep_for(pause); }

    // Back and forth along the middle of the screen, away from the title's
    // buttons, as a mouse reporting 125 times a second.
    Cpu sweep(const xtest::Process& process) const {
        const int maxx = x_.width(), mid = x_.height() / 2;
        return cpu_share(process, [&] {
            const auto start = Clock::now();
            for (int i = 0; ms_since(start) < o_.seconds * 1000; ++i) {
                x_.move(100 + (i * 7) % (maxx - 200), mid + i % 2);
                rest(8ms);
            }
        });
    }

    Cpu idle(const xtest::Process& game) const {
        return cpu_share(game, [&] { std::this_thread::sleep_for(std::chrono::duration<double>(o_.seconds)); });
    }

    // Moves onto a button, waits for it to light, and clicks it.
    void press(const Box& button, const char* name) const {
        x_.move(button.centre_x(), button.centre_y());
        require(wait_colour(x_, button, x_green, 2s), std::string(name) + " did not light");
        x_.left_click();
    }

    void play_in(xtest::Process& game, Figures& f) {
        require(wait_colour(x_, p_.start_game, x_yellow, 5s), "no title screen");
        rest(500ms);
        f.idle_title = idle(game);

        f.sweep_title = sweep(game);
        require(!has_colour(x_, p_.start_game, x_green), "the sweep lit a button");

        // The pointer onto "Start joc" and off again: the label's colour.
        std::vector<double> pointer;
        for (int n = 0; n < 20; ++n) {
            x_.move(p_.start_game.centre_x(), p_.start_game.centre_y());
            auto start = Clock::now();
            require(wait_colour(x_, p_.start_game, x_green, 2s), "Start joc did not light");
            pointer.push_back(ms_since(start));
            rest(20ms);
            x_.move(rest_x_, rest_y_);
            start = Clock::now();
            require(wait_no_colour(x_, p_.start_game, x_green, 2s), "Start joc stayed lit");
            pointer.push_back(ms_since(start));
            rest(20ms);
        }
        f.pointer = spread(pointer);

        x_.move(p_.start_game.centre_x(), p_.start_game.centre_y());
        require(wait_colour(x_, p_.start_game, x_green, 2s), "Start joc did not light");
        rest(300ms);
        f.hover = idle(game);

        // Each screen is known by a label that the screen before has nothing
        // at: the buttons themselves overlap ("Joc nou" and "Usor").
        x_.left_click();
        require(wait_colour(x_, p_.previous_game, x_yellow, 2s), "no game-choice screen");
        press(p_.new_game, "Joc nou");
        require(wait_colour(x_, p_.heading, x_yellow, 2s), "no difficulty screen");
        press(p_.easy, "Usor");
        require(wait_pixel(x_, p_.cell_x(5), p_.cell_y(5), x_green, 2s), "no board");
        x_.move(rest_x_, rest_y_);
        rest(500ms);
        f.idle_board = idle(game);

        // Arrow keys along the middle row, turning at the edges; each time
        // until the new cell shows green, then past the board's 10 ms pause.
        std::vector<double> keys;
        int column = 5, step = 1;
        for (int n = 0; n < o_.keys; ++n) {
            if (column + step < 1 || column + step > 9) step = -step;
            const int next = column + step;
            const auto start = Clock::now();
            x_.key(step > 0 ? "Right" : "Left");
            require(wait_pixel(x_, p_.cell_x(next), p_.cell_y(5), x_green, 2s), "an arrow key did not move the cursor");
            keys.push_back(ms_since(start));
            column = next;
            rest(15ms);
        }
        f.key = spread(keys);
        f.memory = memory(game.pid());
    }

    const xtest::Screen& x_;
    const Options& o_;
    ClickPoints p_;
    int rest_x_, rest_y_;
};

// ---- The table -------------------------------------------------------------

struct Row {
    std::string figure;
    double game = 0;
    std::optional<double> baseline;  // none: the same code, no figure of its own
    double target = 0;
    bool at_most = false;            // target is "<=" rather than "<"
    const char* unit = "";
    int decimals = 1;
};

std::string value(double v, const Row& r) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %s", r.decimals, v, r.unit);
    return text;
}

void print_table(const std::vector<Row>& rows) {
    std::printf("%-52s | %12s | %12s | %11s | %s\n", "figure", "Talvenorix", "baseline", "target", "met?");
    std::printf("%s\n", std::string(52 + 12 + 12 + 11 + 4 * 3 + 4, '-').c_str());
    for (const Row& r : rows) {
        const bool met = r.at_most ? r.game <= r.target : r.game < r.target;
        const std::string target = (r.at_most ? "<= " : "< ") + value(r.target, r);
        std::printf("%-52s | %12s | %12s | %11s | %s\n", r.figure.c_str(), value(r.game, r).c_str(),
                    r.baseline ? value(*r.baseline, r).c_str() : "same code", target.c_str(),
                    met ? "yes" : "NO");
    }
}

// The board benchmark's name at the screen's size.
std::string headless_name(const Options& o, const char* name) {
    return std::string(name) + "/" + std::to_string(o.width) + "/" + std::to_string(o.height);
}

std::vector<Row> rows(const Options& o, const Figures& g, const Figures& b,
                      const std::map<std::string, double>& headless) {
    const std::string s = std::to_string(static_cast<int>(o.seconds)) + " s";
    const std::string keys = std::to_string(o.keys) + " keys";
    std::vector<Row> out = {
        {"idle CPU, title screen (" + s + ")", g.idle_title.ticks, b.idle_title.ticks, 1, false, "%", 2},
        {"idle CPU, board screen (" + s + ")", g.idle_board.ticks, b.idle_board.ticks, 1, false, "%", 2},
        {"idle CPU, pointer resting on \"Start joc\" (" + s + ")", g.hover.ticks, b.hover.ticks, 1, false, "%", 2},
        {"CPU, pointer sweeping the title, 125 moves/s", g.sweep_title.ticks, b.sweep_title.ticks, 1, false, "%", 2},
        {"arrow key to pixels on the board, median", g.key.median, b.key.median, 10, true, "ms", 2},
        {"arrow key to pixels, 95th percentile (" + keys + ")", g.key.p95, b.key.p95, 10, true, "ms", 2},
        {"arrow key to pixels, max", g.key.max, b.key.max, 10, true, "ms", 2},
        {"pointer on/off \"Start joc\" to its colour, median", g.pointer.median, b.pointer.median, 10, true, "ms", 2},
        {"pointer on/off \"Start joc\" to its colour, max (40)", g.pointer.max, b.pointer.max, 10, true, "ms", 2},
        {"start-up to drawn title, median of " + std::to_string(o.starts), g.startup_ms, b.startup_ms, 100, false, "ms", 1},
        {"resident memory on the board (VmRSS)", g.memory.rss_mb, b.memory.rss_mb, 25, false, "MB", 1},
        {"peak resident memory (VmHWM)", g.memory.hwm_mb, b.memory.hwm_mb, 25, false, "MB", 1},
    };
    const auto bench = [&](const char* name) { return headless.at(headless_name(o, name)); };
    // The screen's size and the targets for it: 3840x2160 has four times the pixels.
    const bool big = o.width * o.height > 1920 * 1200;
    out.push_back({"headless: clear and draw the board screen", bench("BM_ClearAndDrawBoardScreen"), {}, big ? 8.0 : 2.0, false, "ms", 3});
    out.push_back({"headless: draw the board screen", bench("BM_DrawBoardScreen"), {}, big ? 8.0 : 2.0, false, "ms", 3});
    out.push_back({"headless: cursor move", bench("BM_CursorMove"), {}, big ? 0.5 : 0.2, false, "ms", 3});
    out.push_back({"headless: digit entry", bench("BM_DigitEntry"), {}, big ? 0.5 : 0.2, false, "ms", 3});
    if (big) {
        for (Row& r : out)
            if (std::string_view(r.unit) == "MB") r.target = 45;
    }
    return out;
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string key = argv[k];
        const char* v = argv[k + 1];
        // The games start in a folder of their own: absolute paths only.
        if (key == "--game") o.game = std::filesystem::absolute(v);
        else if (key == "--baseline") o.baseline = std::filesystem::absolute(v);
        else if (key == "--board-bench") o.board_bench = std::filesystem::absolute(v);
        else if (key == "--data") o.data = std::filesystem::absolute(v);
        else if (key == "--seconds") o.seconds = std::atof(v);
        else if (key == "--keys") o.keys = std::atoi(v);
        else if (key == "--starts") o.starts = std::atoi(v);
        else if (key == "--screen") {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return std::nullopt;
        }
        else return std::nullopt;
    }
    if (argc % 2 == 0 || o.game.empty() || o.baseline.empty() || o.board_bench.empty() || o.data.empty() ||
        o.seconds <= 0 || o.keys < 1 || o.starts < 1 || o.width < 640 || o.height < 480)
        return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--reference-window") == 0) return run_reference_window();
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: perf_figures --game EXE --baseline EXE --board-bench EXE --data DIR\n"
                     "                    [--seconds N] [--keys N] [--starts N] [--screen WxH]\n");
        return 2;
    }
    // A private X server that picks a free display itself, so the run never
    // meets another X server on the machine.
    const xtest::XServer server(options->width, options->height);
    const xtest::Screen screen(server.name());
    if (server.name().empty() || !screen.ok()) {
        std::fprintf(stderr, "perf_figures: Xvfb did not start\n");
        return 1;
    }
    std::printf("X screen %dx%d\n", screen.width(), screen.height());
    std::fflush(stdout);

    Figures game, baseline;
    Cpu floor;
    try {
        Driver driver(screen, *options);
        std::printf("measuring a bare Xlib window ...\n");
        std::fflush(stdout);
        floor = driver.reference_sweep(std::filesystem::read_symlink("/proc/self/exe"));
        for (auto [who, exe, f] : {std::tuple{"Talvenorix", options->game, &game},
                                   std::tuple{"baseline", options->baseline, &baseline}}) {
            std::printf("measuring %s ...\n", who);
            std::fflush(stdout);
            driver.play(exe, *f);
            f->startup_ms = driver.startup(exe);
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "perf_figures: %s\n", e.what());
        return 1;
    }
    std::printf("measuring the headless board screen ...\n\n");
    std::fflush(stdout);
    const auto headless = board_bench_ms(options->board_bench);
    for (const char* name : {"BM_ClearAndDrawBoardScreen", "BM_DrawBoardScreen", "BM_CursorMove", "BM_DigitEntry"}) {
        if (headless.count(headless_name(*options, name)) == 0) {
            std::fprintf(stderr, "perf_figures: board_bench gave no figure for %s\n", name);
            return 1;
        }
    }
    print_table(rows(*options, game, baseline, headless));
    // Ticks charge a process that runs in short bursts by chance; the exact
    // run time of the same intervals shows what they missed.
    const auto exact = [](const char* what, const Cpu& g, const Cpu& b) {
        std::printf("  %-44s %6.2f %%   baseline %6.2f %%\n", what, g.exact, b.exact);
    };
    std::printf("\nCPU by exact run time (/proc/<pid>/task/*/schedstat), same intervals:\n");
    exact("title screen", game.idle_title, baseline.idle_title);
    exact("board screen", game.idle_board, baseline.idle_board);
    exact("pointer resting on \"Start joc\"", game.hover, baseline.hover);
    exact("pointer sweeping the title", game.sweep_title, baseline.sweep_title);
    std::printf("  %-44s %6.2f %%   (ticks: %.2f %%)\n", "the sweep over a bare Xlib window (no game)",
                floor.exact, floor.ticks);
    return 0;
}
