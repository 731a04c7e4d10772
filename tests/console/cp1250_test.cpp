// The Windows-1250 table: the game's letters, and the whole upper half
// against the C library's own converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstddef>

#include "console/cp1250.h"

namespace {

TEST(Cp1250, SamplesOfTheGamesLettersAndTheCodePage) {
    const struct {
        unsigned char byte;
        char32_t code;
    } cases[] = {
        {'A', U'A'},      {'0', U'0'},      {0x00, 0},        {0x7F, 0x7F},
        {0xCE, U'\u00CE'}, {0xE2, U'\u00E2'}, {0xEE, U'\u00EE'},  // Î â î
        {0xC3, U'\u0102'}, {0xE3, U'\u0103'},                      // Ă ă
        {0xAA, U'\u015E'}, {0xBA, U'\u015F'}, {0xDE, U'\u0162'}, {0xFE, U'\u0163'},  // Ş ş Ţ ţ
        {0x8A, U'\u0160'}, {0xB9, U'\u0105'}, {0xA3, U'\u0141'}, {0xF5, U'\u0151'},  // Š ą Ł ő
        {0x80, U'\u20AC'}, {0x96, U'\u2013'}, {0xA0, U'\u00A0'}, {0xFF, U'\u02D9'},  // € – nbsp ˙
        {0x81, U'\uFFFD'}, {0x83, U'\uFFFD'}, {0x88, U'\uFFFD'}, {0x90, U'\uFFFD'}, {0x98, U'\uFFFD'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1250::to_unicode(c.byte), c.code) << "byte " << int{c.byte};
    }
}

// The whole upper half against the C library's own converter.
TEST(Cp1250, UpperHalfMatchesTheSystemConverter) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1250");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "no CP1250 converter on this system";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* in_p = &in;
        char* out_p = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = 4;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the state
        const bool converted = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1);
        const char32_t expected = converted ? static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24)
                                            : U'\uFFFD';  // unassigned in the code page
        EXPECT_EQ(cp1250::to_unicode(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
    iconv_close(cd);
}

}  // namespace
