// The text of the save file: formatting it from the game state and reading
// it back into a record that is checked before anything is taken.
#include <charconv>
#include <vector>

#include "puzzles/grid_check.h"
#include "puzzles/number_reader.h"
#include "puzzles/save_format.h"

namespace save_format {

namespace {

// Appends to a fixed buffer, as fprintf would write to the file.
class Text {
public:
    // Nothing here writes a terminating zero, so the text ends where size() says.
    explicit Text(char (&buffer)[max_text]) : buffer_(buffer) {}

    void number(int32 value, char after) {
        // The end given is one byte short of the buffer's, which leaves room for the separator.
        // The longest int32, -2147483648, takes 11 characters and its separator one more, so the
        // board form needs at most 361 * 12 bytes for numbers and 38 for extra line ends: 4370 of
        // the 8192.
        auto result = std::to_chars(buffer_ + size_, buffer_ + max_text - 1, value);
        size_ = static_cast<std::size_t>(result.ptr - buffer_);
        buffer_[size_++] = after;
    }
    void newline() { buffer_[size_++] = '\n'; }
    std::size_t size() const { return size_; }

private:
    char* buffer_;
    std::size_t size_ = 0;
};

// The row width is part of the pointer type, so grids 11 and 10 columns wide each need an
// overload. Index 0 is skipped, and both produce the same text.
void write_rows(Text& text, const int32 (*rows)[11]) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) text.number(rows[r][c], ' ');
        text.newline();
    }
}

void write_rows(Text& text, const int32 (*rows)[10]) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) text.number(rows[r][c], ' ');
        text.newline();
    }
}

void write_history_line(Text& text, const int32 flags[10], int32 counter) {
    for (int k = 0; k < 10; ++k) text.number(flags[k], ' ');
    text.number(counter, '\n');
}

// Stops at the first number that cannot be read. The cells before it are already filled, so
// callers must go by the result.
bool read_rows(NumberReader& in, int32 (*rows)[10]) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (!in.read(rows[r][c])) return false;
        }
    }
    return true;
}

bool read_history_line(NumberReader& in, int32 flags[10], int32& counter) {
    for (int k = 0; k < 10; ++k) {
        if (!in.read(flags[k])) return false;
    }
    return in.read(counter);
}

std::string at(const char* name, int r, int c, int32 value) {
    return std::string(name) + ", randul " + std::to_string(r) + ", coloana " + std::to_string(c) +
           ", contine " + std::to_string(value);
}

// One history number as the writer writes it: a flag 0 or 1, a counter 0-9.
bool single_digit(const std::string& token, char high) {
    return token.size() == 1 && token[0] >= '0' && token[0] <= high;
}

// Counts from the flags alone, whatever counter was stored: three flags at 1 with a stored 7 give
// 3. A flag that is neither 0 nor 1 is not counted and stays as it is.
void repair_level(int32 flags[10], int32& counter) {
    counter = 0;
    for (int k = 0; k < 10; ++k) counter += flags[k] == 1 ? 1 : 0;
    if (counter == 10) {
        for (int k = 0; k < 10; ++k) flags[k] = 0;
        counter = 0;
    }
}

void read_numbers(NumberReader& in, SaveContents& contents) {
    contents.has_flag = in.read(contents.flag);
    if (!contents.has_flag) return;
    if (contents.flag != 0) {
        StoredBoard& b = contents.board;
        // The chain reads from left to right and stops at the first failure; its order must match
        // the one format_save writes.
        contents.board_complete = read_rows(in, b.M) && read_rows(in, b.copie) &&
                                  read_rows(in, b.V) && read_rows(in, b.colors) &&
                                  in.read(b.nr) && in.read(b.timp) && in.read(b.t);
        // After a cut board the next numbers cannot be placed, so history_complete stays false and
        // read_at turns to read_tail_history.
        if (!contents.board_complete) return;
    }
    History& h = contents.history;
    contents.history_complete = read_history_line(in, h.u, h.vu) &&
                                read_history_line(in, h.m, h.vm) &&
                                read_history_line(in, h.g, h.vg);
}

}  // namespace

// The order of the calls is the file format that read_numbers follows. With a history of zeros the
// short form is 68 bytes: the flag and its line end, then three lines of 22.
std::size_t format_save(char (&buffer)[max_text], bool with_board) {
    Text text(buffer);
    if (with_board) {
        text.number(1, '\n');
        write_rows(text, board.M);
        text.newline();
        write_rows(text, board.copie);
        text.newline();
        write_rows(text, board.V);
        write_rows(text, board.colors);
        text.number(board.nr, '\n');
        text.number(board.timp, '\n');
        text.number(board.t, '\n');
    } else {
        text.number(0, '\n');
    }
    write_history_line(text, history.u, history.vu);
    write_history_line(text, history.m, history.vm);
    write_history_line(text, history.g, history.vg);
    return text.size();
}

void read_save(std::FILE* stream, SaveContents& contents) {
    NumberReader in(stream, max_read);
    read_numbers(in, contents);
    // Asked last, and after each early return of read_numbers too, so a cut at any point of the
    // file is recorded.
    contents.too_long = in.cut();
}

std::optional<std::string> board_problem(const StoredBoard& b) {
    int32 wrong = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (b.M[r][c] < 0 || b.M[r][c] > 9) return at("M", r, c, b.M[r][c]);
            if (b.copie[r][c] < 0 || b.copie[r][c] > 9) return at("copie", r, c, b.copie[r][c]);
            if (b.V[r][c] < 1 || b.V[r][c] > 9) return at("V", r, c, b.V[r][c]);
            if (b.copie[r][c] != 0 && (b.copie[r][c] != b.M[r][c] || b.copie[r][c] != b.V[r][c])) {
                return "cifra data " + std::to_string(b.copie[r][c]) + " din randul " +
                       std::to_string(r) + ", coloana " + std::to_string(c) + " difera de M (" +
                       std::to_string(b.M[r][c]) + ") sau de V (" + std::to_string(b.V[r][c]) + ")";
            }
            const int32 colour = b.copie[r][c] != 0 ? given_cell : player_cell;
            if (b.colors[r][c] != colour) {
                return at("colors", r, c, b.colors[r][c]) + ", nu " + std::to_string(colour);
            }
            wrong += b.M[r][c] != b.V[r][c] ? 1 : 0;
        }
    }
    // A solution that breaks the rules could never be reached: the board
    // would never be declared solved.
    if (auto problem = grid_check::grid_problem(b.V)) return "V nu este o solutie valida: " + *problem;
    if (b.nr != wrong) {
        return "nr este " + std::to_string(b.nr) + ", dar " + std::to_string(wrong) +
               " casute difera de V";
    }
    if (b.t < 1 || b.t > 3) return "nivelul t este " + std::to_string(b.t);
    if (b.timp < 0) return "timpul timp este " + std::to_string(b.timp);
    return std::nullopt;
}

bool read_tail_history(std::FILE* stream, History& h) {
    // The history is at most 33 one-digit numbers with their gaps and line
    // ends; the last kilobyte holds it with room to spare.
    constexpr long tail = 1024;
    if (std::fseek(stream, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, size > tail ? size - tail : 0, SEEK_SET) != 0) return false;
    char bytes[tail];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, stream);
    std::vector<std::string> tokens;
    std::string token;
    // One step past the last byte supplies a space, so a final number with no line end after it
    // still becomes a token.
    for (std::size_t k = 0; k <= got; ++k) {
        const char ch = k < got ? bytes[k] : ' ';
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += ch;
        }
    }
    if (size > tail && !tokens.empty()) tokens.erase(tokens.begin());  // may be cut
    if (tokens.size() < 33) return false;
    History found{};
    int32* flags[3] = {found.u, found.m, found.g};
    int32* counters[3] = {&found.vu, &found.vm, &found.vg};
    // Counts back from the end, so what is left of the board is passed over: of 40 tokens the
    // first 7 are skipped.
    std::size_t next = tokens.size() - 33;
    for (int level = 0; level < 3; ++level) {
        int32 ones = 0;
        for (int k = 0; k < 10; ++k) {
            const std::string& flag = tokens[next++];
            if (!single_digit(flag, '1')) return false;
            flags[level][k] = flag[0] - '0';
            ones += flags[level][k];
        }
        const std::string& counter = tokens[next++];
        // Ten flags at 1 would need the counter 10, which is not one digit, so a full level is
        // refused here, while repair_level clears it.
        if (!single_digit(counter, '9') || counter[0] - '0' != ones) return false;
        *counters[level] = ones;
    }
    // Set only after all three levels pass, so a false result leaves the caller's history
    // untouched.
    h = found;
    return true;
}

void repair_history(History& h) {
    repair_level(h.u, h.vu);
    repair_level(h.m, h.vm);
    repair_level(h.g, h.vg);
}

}  // namespace save_format
