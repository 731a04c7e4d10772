// The "%d"-like number reader over a stream.
#include "puzzles/number_reader.h"

#include <cerrno>
#include <cstdint>
#include <limits>

namespace {

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

constexpr int past_limit = EOF - 1;  // neither a byte nor the end

}  // namespace

int NumberReader::next_byte() {
    if (stream_ == nullptr) return EOF;
    if (limit_ >= 0 && taken_ >= limit_) {
        cut_ = true;
        return past_limit;
    }
    ++taken_;
    errno = 0;
    int c = std::getc(stream_);
    if (c == EOF && std::ferror(stream_) && !read_error_) {
        read_error_ = true;
        error_number_ = errno;
    }
    if (c == '\n') ++line_;
    return c;
}

bool NumberReader::read(int32& out) {
    if (failed_) return false;
    int c = next_byte();
    while (is_space(c)) c = next_byte();

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_byte();
    }
    number_line_ = line_;
    if (!is_digit(c)) {
        failed_ = true;
        ended_ = c == EOF;
        return false;
    }

    // Accumulate as a magnitude held just past the int32 range, so that any
    // run of digits saturates instead of overflowing.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int32>::max()} + 1;
    std::int64_t magnitude = 0;
    while (is_digit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) magnitude = limit;
        c = next_byte();
    }
    if (c == past_limit) {  // the digits may go on past the limit: no number known
        failed_ = true;
        return false;
    }
    if (c != EOF) {
        std::ungetc(c, stream_);
        --taken_;
        if (c == '\n') --line_;
    }

    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32>::max()) value = std::numeric_limits<int32>::max();
    out = static_cast<int32>(value);
    ++count_;
    return true;
}
