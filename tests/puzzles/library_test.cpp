// Loading the six library files, and the check that start-up runs on them.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "puzzles/library.h"
#include "puzzles/library_files.h"
#include "puzzles_fixture.h"

namespace {

using namespace puzzles_test;
using Grid = int32[10][10];
namespace fs = std::filesystem;

using library_files::file_names;

enum class Style { record_per_line, number_per_line };

// The text of one library file written from `lib`.
std::string file_text(const Library& lib, int file, Style style) {
    // Same order as file_names: the three levels, then their solutions, so one index picks both
    // the file and its grids.
    const Grid* grids[6] = {lib.usor, lib.mediu, lib.greu, lib.usorv, lib.mediuv, lib.greuv};
    const int32* counts[3] = {lib.nru, lib.nrm, lib.nrg};
    const char* gap = style == Style::record_per_line ? " " : "\n";
    std::ostringstream text;
    for (int p = 0; p < 10; ++p) {
        // Only the level files carry the count of empty cells. Their records have 82 numbers and
        // the solution files' 81, which gives the totals of 820 and 810 in the expected messages.
        if (file < 3) text << counts[file][p] << gap;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) text << grids[file][p][r][c] << gap;
        }
        // Ends the record's line in one style; in the other, where each number already ended its
        // own line, it leaves a blank line between puzzles.
        text << "\n";
    }
    return text.str();
}

void copy_shipped_library() {
    for (const char* name : file_names) fs::copy_file(data_dir() + "/" + name, name);
}

// Goes through the global `library` and returns a copy, so a test can reload or reset the global
// and still hold the reference. The global stays loaded afterwards, which is why the tests reset
// it before loading their own files.
Library shipped() {
    reset_game_state();
    citire_fisiere(data_dir());
    return library;
}

// Compares raw bytes, including row 0 and column 0, which the files never fill. Both sides must
// therefore come from a load that began with reset_game_state.
bool same(const Library& a, const Library& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class LibraryLoad : public InTempDir {};

// Writes the reference library out in two layouts and three variants, six combinations in all, and
// expects the loader to rebuild it byte for byte and the check to accept it.
TEST_F(LibraryLoad, LineBreaksAndTrailingTextChangeNothing) {
    const Library reference = shipped();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(reference.nru[k], 0);  // the reference really holds puzzles
    }
    // Holds plain numbers as well as a word, so a reader that went on past the last expected
    // number would meet both.
    const std::string tail = "\n999 -4 junk 12\n";
    // As a Windows editor saves it: a UTF-8 byte-order mark, CRLF line ends.
    auto windows = [](std::string text) {
        // The insertion pushes the line feed to at + 1, so the search resumes at at + 2. Resuming
        // any earlier would find the same line feed again and never end.
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
        return "\xEF\xBB\xBF" + text;
    };
    for (Style style : {Style::record_per_line, Style::number_per_line}) {
        for (int variant = 0; variant < 3; ++variant) {
            const bool trailing = variant == 1, from_windows = variant == 2;
            SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(style) << " variant " << variant);
            for (int file = 0; file < 6; ++file) {
                const std::string text = file_text(reference, file, style) + (trailing ? tail : "");
                write_file(file_names[file], from_windows ? windows(text) : text);
            }
            reset_game_state();
            citire_fisiere(".");
            EXPECT_TRUE(same(library, reference));
            EXPECT_EQ(check_library("."), std::nullopt);
        }
    }
}

// Reads the file a second time, line by line and without the loader, so a flipped or transposed
// grid can't agree with it.
TEST_F(LibraryLoad, RowOneIsTheTopRowOfTheFile) {
    // data/usor.in: line 1 the count of puzzle 1, lines 2-10 its rows, top first.
    std::istringstream lines(read_file(data_dir() + "/usor.in"));
    std::string line;
    std::getline(lines, line);
    const Library lib = shipped();
    EXPECT_EQ(std::to_string(lib.nru[0]), line);
    for (int r = 1; r <= 9; ++r) {
        std::getline(lines, line);
        std::istringstream row(line);
        for (int c = 1; c <= 9; ++c) {
            // Stays -1 when the line runs out of numbers, so a short row shows up as a mismatch
            // instead of passing for an empty cell.
            int32 value = -1;
            row >> value;
            EXPECT_EQ(lib.usor[0][r][c], value) << "row " << r << ", column " << c;
        }
    }
}

TEST_F(LibraryLoad, ALevelFileEndingAfterPuzzleSixLeavesTheRestAtZero) {
    const Library reference = shipped();
    copy_shipped_library();
    // Records of puzzles 0-6 only: 7 x 82 numbers.
    std::istringstream in(read_file("mediu.in"));
    std::ostringstream cut;
    int32 value;
    // 7 x 82 = 574 numbers end exactly on a record boundary, so the first puzzle to lack anything
    // is index 7, which the message calls grila 8.
    for (int n = 0; n < 7 * 82 && in >> value; ++n) cut << value << ' ';
    write_file("mediu.in", cut.str());

    reset_game_state();
    citire_fisiere(".");
    // The seven complete records must survive the early end; only the counts and grids of indexes
    // 7-9 become zero.
    Library expected = reference;
    for (int p = 7; p < 10; ++p) {
        expected.nrm[p] = 0;
        std::memset(expected.mediu[p], 0, sizeof expected.mediu[p]);
    }
    EXPECT_TRUE(same(library, expected));
    EXPECT_EQ(check_library("."), "mediu.in, grila 8: fisierul se termina dupa 574 din cele 820 numere ale sale");
}

// Only the solutions of that level are lost: its puzzles and counts come from greu.in, which is
// still there, and must load as before.
TEST_F(LibraryLoad, AMissingFileLoadsThatLevelAsZeros) {
    const Library reference = shipped();
    copy_shipped_library();
    fs::remove("greuv.in");
    reset_game_state();
    citire_fisiere(".");
    Library expected = reference;
    std::memset(expected.greuv, 0, sizeof expected.greuv);
    EXPECT_TRUE(same(library, expected));
}

// Keeps the first `n` numbers of a file.
void keep_numbers(const char* name, int n) {
    std::istringstream in(read_file(name));
    std::ostringstream cut;
    int32 value;
    // Line breaks are lost here, so the expected messages speak of a puzzle and a total, not of a
    // row. Keeping 500 numbers of greu.in leaves six whole records (492) and 8 numbers of the
    // seventh, hence grila 7.
    for (int k = 0; k < n && in >> value; ++k) cut << value << ' ';
    write_file(name, cut.str());
}

// The shipped file `name`, laid out as the game's files are, with line
// `line` (from 1) changed by `edit`.
void edit_shipped_line(const char* name, int line, const std::function<std::string(std::string)>& edit) {
    // Starts from the shipped file, not the copy in the working directory, so that the line
    // numbers match the shipped layout.
    std::istringstream in(read_file(data_dir() + "/" + name));
    std::string text, each;
    for (int k = 1; std::getline(in, each); ++k) text += (k == line ? edit(each) : each) + "\n";
    write_file(name, text);
}

// One way to spoil a good library and the message it must give. A null `change` or `damage` is
// skipped, and an empty `message` means that the check must pass.
struct CheckCase {
    const char* name;
    std::function<void(Library&)> change;  // edits the library before it is written
    std::function<void()> damage;          // or edits the files after
    std::optional<std::string> message;
};

class LibraryCheck : public InTempDir {};

// Each case spoils one thing and compares the whole message, so the file, the puzzle number
// counted from 1 and the numbers quoted must all be right.
TEST_F(LibraryCheck, NamesTheFileThePuzzleAndTheProblem) {
    const Library reference = shipped();
    auto str = [](int32 n) { return std::to_string(n); };
    // Values of the shipped puzzles that the expected messages quote.
    const int32 row_twice = reference.usorv[4][6][4];
    // The case swaps columns 1 and 9 of row 2. The row keeps its nine digits, but this digit moves
    // into column 1, where another row already has it.
    const int32 column_twice = reference.greuv[1][2][9];
    int given_r = 0, given_c = 0;
    // Runs backwards, so the last assignment to stick is the first given cell in reading order,
    // the one the message is expected to name.
    for (int r = 9; r >= 1; --r) {
        for (int c = 9; c >= 1; --c) {
            if (reference.usor[7][r][c] != 0) given_r = r, given_c = c;
        }
    }
    // The case writes given % 9 + 1 over it: the next digit, with 9 turning into 1. That is always
    // a different digit and still within 1-9, so only the disagreement with the solution is left
    // to report.
    const int32 given = reference.usor[7][given_r][given_c];
    const int32 empty_greu_4 = reference.nrg[3];

    const CheckCase cases[] = {
        {"the shipped library", nullptr, nullptr, std::nullopt},
        {"a missing file", nullptr, [] { fs::remove("usorv.in"); },
         "usorv.in: fisierul nu poate fi deschis (fisierul nu exista)"},
        {"a directory", nullptr,
         [] { fs::remove("mediu.in"); fs::create_directory("mediu.in"); },
         "mediu.in: fisierul nu poate fi deschis (este un folder, nu un fisier)"},
        {"a FIFO, which is never opened for a blocking read", nullptr,
         [] { fs::remove("greuv.in"); ASSERT_EQ(mkfifo("greuv.in", 0644), 0); },
         "greuv.in: fisierul nu poate fi deschis (nu este un fisier obisnuit)"},
        {"a level file that ends early", nullptr, [] { keep_numbers("greu.in", 500); },
         "greu.in, grila 7: fisierul se termina dupa 500 din cele 820 numere ale sale"},
        // A number missing early shifts all the later ones: the puzzle that
        // lacks it is named, not the last one, where the file seems to end.
        {"a number missing in puzzle 2", nullptr,
         [] { edit_shipped_line("usor.in", 14, [](std::string row) { return row.substr(2); }); },
         "usor.in, grila 2: randul 3 are 8 numere, nu 9; fisierul se termina dupa 819 din cele 820 "
         "numere ale sale"},
        {"a row of puzzle 1 written as one run of digits", nullptr,
         [] {
             edit_shipped_line("usorv.in", 1, [](std::string row) {
                 // Nine digits still fit in an int32, so the row reads as one valid number. Eight
                 // numbers are gone, which makes 802 of 810.
                 row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
                 return row;
             });
         },
         "usorv.in, grila 1: randul 1 are un singur numar, nu 9; fisierul se termina dupa 802 din cele 810 "
         "numere ale sale"},
        {"a solution file that ends early", nullptr, [] { keep_numbers("usorv.in", 0); },
         "usorv.in, grila 1: fisierul se termina dupa 0 din cele 810 numere ale sale"},
        {"a word among the numbers", nullptr,
         [] {
             // 99 numbers are one whole solution of 81 and 18 of the next, so the word comes up in
             // puzzle 2. keep_numbers leaves a space at the end, which keeps the word apart from
             // the last number.
             keep_numbers("mediuv.in", 99);
             write_file("mediuv.in", read_file("mediuv.in") + "x 1 2 3");
         },
         "mediuv.in, grila 2: urmeaza ceva ce nu este un numar dupa 99 din cele 810 numere ale sale"},
        {"a cell outside 0-9", [](Library& l) { l.usor[2][2][5] = 12; }, nullptr,
         "usor.in, grila 3: randul 2, coloana 5 contine 12, nu 0 (gol) sau o cifra 1-9"},
        {"a negative cell", [](Library& l) { l.greu[9][9][9] = -1; }, nullptr,
         "greu.in, grila 10: randul 9, coloana 9 contine -1, nu 0 (gol) sau o cifra 1-9"},
        {"a solution cell outside 1-9", [](Library& l) { l.mediuv[0][1][1] = 0; }, nullptr,
         "mediuv.in, grila 1: randul 1, coloana 1 contine 0, nu o cifra 1-9"},
        {"a solution with a digit twice in a row",
         [](Library& l) { l.usorv[4][6][3] = l.usorv[4][6][4]; }, nullptr,
         "usorv.in, grila 5: solutia nu este valida: cifra " + str(row_twice) + " apare de doua ori in randul 6"},
        {"a solution with a digit twice in a column",
         [](Library& l) { std::swap(l.greuv[1][2][1], l.greuv[1][2][9]); }, nullptr,
         "greuv.in, grila 2: solutia nu este valida: cifra " + str(column_twice) + " apare de doua ori in coloana 1"},
        {"a solution with a digit twice in a box only",
         [](Library& l) {
             for (int r = 1; r <= 9; ++r) {
                 for (int c = 1; c <= 9; ++c) {
                     l.mediu[5][r][c] = 0;
                     // Each row is the one above shifted by one, so rows and columns hold every
                     // digit once. The top left box begins 1 2 3, then 2 3 4, and 2 is the first
                     // digit to repeat.
                     l.mediuv[5][r][c] = (r - 1 + c - 1) % 9 + 1;  // a Latin square
                 }
             }
             // Matches the puzzle emptied above. With its 81 empty cells counted and no givens to
             // contradict the solution, the box is the only thing wrong.
             l.nrm[5] = 81;
         },
         nullptr, "mediuv.in, grila 6: solutia nu este valida: cifra 2 apare de doua ori in careul randurilor 1-3, coloanele 1-3"},
        {"a given digit differing from its solution",
         [&](Library& l) { l.usor[7][given_r][given_c] = given % 9 + 1; }, nullptr,
         "usor.in, grila 8: randul " + str(given_r) + ", coloana " + str(given_c) + " da cifra " +
             str(given % 9 + 1) + ", dar solutia are " + str(given)},
        {"an empty-cell count one too large", [](Library& l) { l.nrg[3] += 1; }, nullptr,
         "greu.in, grila 4: numarul de casute goale este " + str(empty_greu_4 + 1) +
             ", dar grila are " + str(empty_greu_4) + " casute goale"},
        {"an empty-cell count of zero", [](Library& l) { l.nru[9] = 0; }, nullptr,
         "usor.in, grila 10: numarul de casute goale este 0, dar grila are " +
             str(reference.nru[9]) + " casute goale"},
        {"a puzzle with two solutions: four cells of a swappable rectangle left empty",
         [](Library& l) {
             const xtest::Rectangle at = swappable_rectangle(l.greuv[6]);
             // Every cell starts as a given taken from the solution; emptying four and setting the
             // count to 4 keeps the record consistent, so only the second solution can be
             // reported.
             std::memcpy(l.greu[6], l.greuv[6], sizeof l.greu[6]);
             for (auto [r, c] : at) l.greu[6][r][c] = 0;
             l.nrg[6] = 4;
         },
         nullptr, "greu.in, grila 7: grila are mai multe solutii"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so no change carries over to the next one.
        Library lib = reference;
        if (c.change) c.change(lib);
        for (int file = 0; file < 6; ++file) {
            // An earlier case may have left a directory or a FIFO under this name. Writing can't
            // replace a directory, and opening a FIFO for writing would wait for a reader, so
            // whatever is there goes first.
            fs::remove_all(file_names[file]);
            write_file(file_names[file], file_text(lib, file, Style::record_per_line));
        }
        // Has to follow the loop above, which would otherwise write good files over the damage.
        if (c.damage) c.damage();
        EXPECT_EQ(check_library("."), c.message);
        // Start-up checks what it has just loaded, and finds the same.
        reset_game_state();
        // check_loaded_library takes no path and relies on this load. The loader meets the same
        // directory and FIFO as the check did, so it must not block on them either.
        citire_fisiere(".");
        EXPECT_EQ(check_loaded_library(), c.message);
    }
}

// Checks the shipped files where they lie, in their own layout, while the cases above use files
// rewritten by file_text.
TEST_F(LibraryCheck, TheShippedLibraryPasses) {
    EXPECT_EQ(check_library(data_dir()), std::nullopt);
}

}  // namespace
