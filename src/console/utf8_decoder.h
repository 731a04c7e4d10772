// UTF-8 text, as a terminal sends it, turned into Windows-1250 bytes, the
// game's own text encoding, one input byte at a time.
#pragma once

#include <string>

namespace console {

class Utf8Decoder {
public:
    // Takes the next byte and appends to `out` the Windows-1250 byte of each
    // character it completes: ASCII as itself, the Romanian comma-below
    // letters as the code page's cedilla ones, any other character the code
    // page holds as its byte, any other whole character as '?'. What is no
    // whole character (a broken sequence, a byte UTF-8 never uses) gives
    // nothing; the byte that broke a sequence is read afresh, and a
    // character the input ends in is dropped with it.
    void feed(unsigned char byte, std::string& out);

private:
    void start(unsigned char byte, std::string& out);

    char32_t code_point_ = 0;
    int missing_ = 0;  // continuation bytes still to come
    // Range of the next continuation byte; narrower right after some lead
    // bytes, so that overlong forms and surrogates count as broken.
    unsigned char low_ = 0x80, high_ = 0xBF;
};

}  // namespace console
