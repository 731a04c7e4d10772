// Loads the six puzzle library files into the game state.
#include <cstdio>
#include <string>

#include <fcntl.h>

#include "files/path_walk.h"
#include "files/regular_file.h"
#include "puzzles/library.h"
#include "puzzles/library_files.h"
#include "puzzles/number_reader.h"

namespace library_files {

namespace {

// A reader that notes the line of each number it reads.
class Reader {
public:
    Reader(std::FILE* stream, FileReport& report) : reader_(stream, max_read), report_(report) {}
    ~Reader() {
        report_.numbers = reader_.count();
        report_.read_error = reader_.read_error();
        report_.read_errno = reader_.error_number();
        report_.ended = reader_.ended();
        report_.cut = reader_.cut();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void read(int32& out) {
        // Only a successful read adds a line, so `lines` stays as long as the count of numbers;
        // short_row in the check relies on that. A failed read leaves `out` as it was.
        if (reader_.read(out)) report_.lines.push_back(reader_.line());
    }

private:
    NumberReader reader_;
    FileReport& report_;
};

std::FILE* open_file(const std::string& dir, const char* name, FileReport& report) {
    path_walk::Place place;
    path_walk::Failure failure;
    if (!path_walk::reach(AT_FDCWD, "", path_walk::joined(dir, name), name, place, failure)) {
        report.open_error = failure.error;
        report.open_folder = failure.folder;
        return nullptr;
    }
    std::FILE* file = regular_file::open_for_reading_at(place.folder.get(), place.name, report.open_error);
    report.opened = file != nullptr;
    return file;
}

void close_files(std::FILE* files[3]) {
    for (int k = 0; k < 3; ++k) {
        if (files[k] != nullptr) std::fclose(files[k]);
        // Cleared so that no closed stream stays in the array, which load_library fills again for
        // the solutions.
        files[k] = nullptr;
    }
}

}  // namespace

// Each record is a count and then 81 cells, 82 numbers in all. Every stream has its own Reader, so
// one that ends early stops giving numbers while the other two read on.
void read_levels(Library& lib, std::FILE* const files[3], FileReport reports[3]) {
    Reader citire1(files[0], reports[0]), citire2(files[1], reports[1]), citire3(files[2], reports[2]);
    for (int p = 0; p < 10; ++p) {
        citire1.read(lib.nru[p]);
        citire2.read(lib.nrm[p]);
        citire3.read(lib.nrg[p]);
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                citire1.read(lib.usor[p][r][c]);
                citire2.read(lib.mediu[p][r][c]);
                citire3.read(lib.greu[p][r][c]);
            }
        }
    }
}

// Solution records have no leading count, so puzzle p starts after 81 * p numbers.
void read_solutions(Library& lib, std::FILE* const files[3], FileReport reports[3]) {
    Reader citire1(files[0], reports[0]), citire2(files[1], reports[1]), citire3(files[2], reports[2]);
    for (int p = 0; p < 10; ++p) {
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                citire1.read(lib.usorv[p][r][c]);
                citire2.read(lib.mediuv[p][r][c]);
                citire3.read(lib.greuv[p][r][c]);
            }
        }
    }
}

// A file that fails to open doesn't stop the load: its null stream gives no numbers and its report
// keeps the error for check_loaded. The levels are closed before the solutions are opened, so at
// most three of these streams are open together.
LoadReport load_library(Library& lib, const std::string& dir) {
    LoadReport report;
    std::FILE* files[3];
    for (int k = 0; k < 3; ++k) files[k] = open_file(dir, level_names[k], report.level[k]);
    read_levels(lib, files, report.level);
    close_files(files);
    for (int k = 0; k < 3; ++k) files[k] = open_file(dir, solution_names[k], report.solution[k]);
    read_solutions(lib, files, report.solution);
    close_files(files);
    return report;
}

}  // namespace library_files

namespace {
// How far each file was read by the last citire_fisiere, for its check.
library_files::LoadReport last_load;
}  // namespace

void citire_fisiere(const std::string& dir) {
    // The report must belong to the same load as `library`, since check_loaded_library judges the
    // two together.
    last_load = library_files::load_library(library, dir);
}

std::optional<std::string> check_loaded_library() {
    return library_files::check_loaded(library, last_load);
}

std::optional<std::string> check_library(const std::string& dir) {
    static Library loaded;  // 24 kB: kept off the stack
    // The static object keeps the previous call's numbers, which a file that ends early would
    // otherwise leave in place.
    loaded = Library{};
    library_files::LoadReport report = library_files::load_library(loaded, dir);
    return library_files::check_loaded(loaded, report);
}
