// Reads decimal integers from a text stream the way "%d" does, for the
// library and save files.
#pragma once

#include <cstdio>

#include "state/state.h"

// Each read skips any whitespace, takes an optional sign and the digits that
// follow, and stops at the first character that is not a digit. A read that
// finds no number stores nothing, and every later read of the same stream
// finds nothing either. A number too large for an int32 is held at the
// nearest int32 value. With a `limit`, no byte past the first `limit` of
// the stream is read: a read that would need one finds no number (cut()).
class NumberReader {
public:
    explicit NumberReader(std::FILE* stream, long limit = -1) : stream_(stream), limit_(limit) {}

    // Stores the next number in `out` and returns true, or leaves `out` as it
    // was and returns false.
    bool read(int32& out);

    int32 count() const { return count_; }       // numbers read so far
    bool failed() const { return failed_; }      // a read has found no number
    bool ended() const { return ended_; }        // ...because the stream had ended
    bool cut() const { return cut_; }            // ...because the limit was reached
    // The stream reported an error (not just its end); error_number() is the
    // errno it left.
    bool read_error() const { return read_error_; }
    int error_number() const { return error_number_; }
    // The line (from 1) on which the last number read stands.
    int32 line() const { return number_line_; }

private:
    int next_byte();

    std::FILE* stream_;
    long limit_;
    long taken_ = 0;  // bytes read from the stream and not put back
    int32 count_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    bool cut_ = false;
    bool read_error_ = false;
    int error_number_ = 0;
    int32 line_ = 1;         // of the next byte
    int32 number_line_ = 0;
};
