// UTF-8 to Windows-1250: every character of the code page comes back as its
// own byte, typed as a terminal sends it.
#include <gtest/gtest.h>

#include <string>

#include "console/cp1250.h"
#include "console/utf8_decoder.h"

namespace {

std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(Utf8Decoder, EveryCharacterOfTheCodePageComesBackAsItsByte) {
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t c = cp1250::to_unicode(static_cast<unsigned char>(byte));
        if (c == 0xFFFD) continue;  // the five bytes the code page leaves unassigned
        console::Utf8Decoder decoder;
        std::string out;
        for (const char b : utf8_of(c)) decoder.feed(static_cast<unsigned char>(b), out);
        EXPECT_EQ(out, std::string(1, static_cast<char>(byte))) << "byte " << byte;
    }
}

}  // namespace
