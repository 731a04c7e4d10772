// UTF-8 to Windows-1250, one byte at a time (see utf8_decoder.h).
#include "console/utf8_decoder.h"

#include "console/cp1250.h"

namespace console {
namespace {

// Windows-1250 byte for a code point. Romanian keyboards type s and t with
// a comma below, which the code page lacks; its cedilla letters are the
// ones Romanian text in it has always used.
char to_cp1250(char32_t code_point) {
    switch (code_point) {
    case 0x0218: code_point = 0x015E; break;  // Ș -> Ş
    case 0x0219: code_point = 0x015F; break;  // ș -> ş
    case 0x021A: code_point = 0x0162; break;  // Ț -> Ţ
    case 0x021B: code_point = 0x0163; break;  // ț -> ţ
    default: break;
    }
    const int byte = cp1250::from_unicode(code_point);
    return static_cast<char>(byte < 0 ? '?' : byte);
}

}  // namespace

void Utf8Decoder::feed(unsigned char byte, std::string& out) {
    if (missing_ == 0) {
        start(byte, out);
        return;
    }
    if (byte < low_ || byte > high_) {
        // The character stops short: what came of it is dropped, and this
        // byte begins whatever comes next.
        missing_ = 0;
        start(byte, out);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
    low_ = 0x80;
    high_ = 0xBF;
    if (--missing_ == 0) out += to_cp1250(code_point_);
}

void Utf8Decoder::start(unsigned char byte, std::string& out) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        code_point_ = byte & 0x1Fu;
        missing_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        code_point_ = byte & 0x0Fu;
        missing_ = 2;
        if (byte == 0xE0) low_ = 0xA0;   // no overlong three-byte forms
        if (byte == 0xED) high_ = 0x9F;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        code_point_ = byte & 0x07u;
        missing_ = 3;
        if (byte == 0xF0) low_ = 0x90;   // no overlong four-byte forms
        if (byte == 0xF4) high_ = 0x8F;  // nothing above U+10FFFF
    }
    // Anything else (a stray continuation byte, or a byte UTF-8 never uses)
    // is no character and is dropped, as other locales drop bytes 128-255.
}

}  // namespace console
