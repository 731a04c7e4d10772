// talvenorix-puzzles: makes the game's puzzle library and checks library files
// with the same check the game runs at start-up.
//
//   talvenorix-puzzles generate DIR [--seed N] [--force]
//                                     write the six files into DIR; files
//                                     already there are replaced only with --force
//   talvenorix-puzzles check DIR      the game's own check
//   talvenorix-puzzles verify DIR     the check, and every puzzle has one
//                                     solution and its level's rating
//   talvenorix-puzzles --help | --version
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "files/path_walk.h"
#include "files/regular_file.h"
#include "files/replace.h"
#include "level_maker.h"
#include "puzzles/library.h"
#include "puzzles/library_files.h"

namespace {

// Used when --seed is absent, so repeated plain runs start rand() from the same point.
constexpr unsigned default_seed = 1250;

constexpr const char* usage_text =
    "usage: talvenorix-puzzles generate DIR [--seed N] [--force]\n"
    "       talvenorix-puzzles check DIR\n"
    "       talvenorix-puzzles verify DIR\n"
    "       talvenorix-puzzles --help | --version\n"
    "generate writes a new library into DIR; it replaces library files\n"
    "already there only with --force.\n";

// Status 2 marks a wrong command line; 1 is kept for work that was refused or failed.
int usage() {
    std::fputs(usage_text, stderr);
    return 2;
}

// The library files already in DIR (a link counts, even a dangling one).
std::vector<std::string> library_files_in(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto* names : {library_files::level_names, library_files::solution_names}) {
        for (int k = 0; k < 3; ++k) {
            std::error_code error;
            // symlink_status looks at the link itself, not its target. An error other than "not
            // found" gives another type, so a name that cannot be examined counts as present and
            // holds generate() back.
            if (std::filesystem::symlink_status(dir + "/" + names[k], error).type() !=
                std::filesystem::file_type::not_found) {
                found.emplace_back(names[k]);
            }
        }
    }
    return found;
}

// Puts `text` in place as the file `name` of `dir` as the game saves its
// file: reached through the user's own links (and root's) only, written to a
// new file made exclusively beside it and renamed over it, so that a link or
// a FIFO another account plants there in a shared folder, even while the
// library is being made, is never written through nor waited on. A file
// there is replaced only with `force`.
bool put_file(const std::string& dir, const char* name, const std::string& text, bool force) {
    const std::string path = path_walk::joined(dir, name);
    path_walk::Place place;
    atomic_write::Failure failure;
    atomic_write::Target target;
    atomic_write::Prepared prepared;
    bool ok = path_walk::reach(AT_FDCWD, "", path, path, place, failure) &&
              atomic_write::check_target(std::move(place), target, failure);
    if (ok && target.exists && !force) {
        std::fprintf(stderr, "%s appeared meanwhile; it was kept (--force replaces it)\n", path.c_str());
        return false;
    }
    ok = ok && atomic_write::prepare(target, text.data(), text.size(), prepared, failure) &&
         atomic_write::commit(prepared, failure);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s (%s)\n", failure.path.c_str(),
                     regular_file::problem(failure.error, failure.folder).c_str());
    }
    return ok;
}

// Makes the folders of `dir` that are missing, each one in the folder the
// walk reached before it, so never where another account's link on the way
// leads. Stops at the first that cannot be made.
void make_folders(const std::string& dir) {
    std::string made = !dir.empty() && dir.front() == '/' ? "/" : "";
    for (const std::string& part : path_walk::names_of(dir)) {
        made = path_walk::joined(made, part);
        path_walk::Place place;
        path_walk::Failure failure;
        if (!path_walk::reach(AT_FDCWD, "", made, made, place, failure)) return;
        if (mkdirat(place.folder.get(), place.name.c_str(), 0777) != 0 && errno != EEXIST) return;
    }
}

bool write_level(const std::string& dir, int k, const tool::Level& level, bool force) {
    std::string puzzles, solutions;
    char number[16];
    for (const tool::Puzzle& puzzle : level) {
        std::snprintf(number, sizeof number, "%d\n", 81 - tool::givens(puzzle.cells));
        puzzles += number;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto cell = static_cast<std::size_t>(r * 9 + c);
                std::snprintf(number, sizeof number, c < 8 ? "%d " : "%d\n", puzzle.cells[cell]);
                puzzles += number;
                std::snprintf(number, sizeof number, c < 8 ? "%d " : "%d\n", puzzle.solution[cell]);
                solutions += number;
            }
        }
    }
    return put_file(dir, library_files::level_names[k], puzzles, force) &&
           put_file(dir, library_files::solution_names[k], solutions, force);
}

int generate(const std::string& dir, unsigned seed, bool force) {
    if (!force) {
        std::vector<std::string> present = library_files_in(dir);
        if (!present.empty()) {
            std::string names;
            for (const std::string& name : present) names += " " + name;
            std::fprintf(stderr, "%s already holds%s; nothing was written (--force replaces them)\n",
                         dir.c_str(), names.c_str());
            return 1;
        }
    }
    make_folders(dir);  // a failure shows at the first write
    std::srand(seed);  // qqwing draws from rand()
    std::vector<tool::Cells> taken;
    for (int k = 0; k < 3; ++k) {
        tool::Level level = tool::make_level(tool::recipes[k], taken);
        if (!write_level(dir, k, level, force)) return 1;
        std::printf("%s:", tool::recipes[k].name);
        for (const tool::Puzzle& puzzle : level) std::printf(" %d", tool::givens(puzzle.cells));
        std::printf(" givens\n");
    }
    return 0;
}

int check(const std::string& dir) {
    if (auto problem = check_library(dir)) {
        std::printf("%s\n", problem->c_str());
        return 1;
    }
    std::printf("library OK\n");
    return 0;
}

// Runs the game's check first and loads the library only if that passes. It then rates and solves
// the puzzles afresh, reporting them line by line, so one bad puzzle does not hide the next.
int verify(const std::string& dir) {
    if (check(dir) != 0) return 1;
    // Static storage keeps the library's grids off the stack.
    static Library lib;
    library_files::load_library(lib, dir);
    int failures = 0;
    std::vector<tool::Cells> seen;
    for (int k = 0; k < 3; ++k) {
        const tool::LevelRecipe& recipe = tool::recipes[k];
        for (int p = 0; p < 10; ++p) {
            tool::Puzzle puzzle = tool::puzzle_of(lib, k, p);
            tool::Rating rating = tool::rate(puzzle.cells);
            bool one = tool::unique(puzzle.cells);
            bool repeated = false;
            // Compares across levels too. The first of two equal puzzles passes; the later one is
            // reported.
            for (const tool::Cells& other : seen) repeated = repeated || other == puzzle.cells;
            seen.push_back(puzzle.cells);
            bool ok = one && rating == recipe.rating && !repeated;
            std::printf("%-6s puzzle %2d: %2d givens, %s%s%s%s\n", recipe.name, p + 1,
                        tool::givens(puzzle.cells), tool::rating_name(rating),
                        one ? "" : ", MORE THAN ONE SOLUTION",
                        rating == recipe.rating ? "" : ", WRONG RATING FOR ITS LEVEL",
                        repeated ? ", SAME AS AN EARLIER PUZZLE" : "");
            // Counts puzzles, not faults: one with two solutions and the wrong rating adds 1.
            failures += ok ? 0 : 1;
        }
    }
    if (failures > 0) {
        std::printf("%d puzzles do not fit their level\n", failures);
        return 1;
    }
    std::printf("every puzzle has one solution and its level's rating\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("talvenorix-puzzles %s\n", TALVENORIX_VERSION);
        return 0;
    }
    if (args.size() < 2) return usage();
    const std::string& command = args[0];
    const std::string& dir = args[1];
    if (command == "generate") {
        unsigned seed = default_seed;
        bool force = false;
        for (std::size_t k = 2; k < args.size(); ++k) {
            if (args[k] == "--force") {
                force = true;
            } else if (args[k] == "--seed" && k + 1 < args.size()) {
                // A seed that is not a whole number is refused, never read as another.
                const std::string& text = args[++k];
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
                if (error != std::errc() || end != text.data() + text.size()) return usage();
            } else {
                return usage();
            }
        }
        return generate(dir, seed, force);
    }
    if (args.size() != 2) return usage();
    if (command == "check") return check(dir);
    if (command == "verify") return verify(dir);
    return usage();
}
