// The winner screen's elapsed-time text, HH:MM:SS with "+Nzile" for whole days.
#include "screens/time_text.h"

namespace {

// Two decimal digits with a leading zero at text[at], text[at + 1].
void put_two_digits(char* text, int32 at, int32 value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void build_time_text(int32 timp, TimeParts& parts) {
    // A clock set back or a hand-edited save file could give a negative
    // time; it is shown as no time at all.
    if (timp < 0) {
        timp = 0;
    }
    char* text = parts.character;
    text[2] = ':';
    text[5] = ':';

    const int32 zile = timp / 86400;
    int32 end = 8;
    if (zile > 0) {
        text[8] = '+';
        int32 n = 0;
        for (int32 rest = zile; rest > 0; rest /= 10) {
            ++n;
        }
        text[9 + n] = 'z';
        text[10 + n] = 'i';
        text[11 + n] = 'l';
        text[12 + n] = 'e';
        int32 at = 8 + n;
        for (int32 rest = zile; rest > 0; rest /= 10) {
            text[at] = static_cast<char>('0' + rest % 10);
            --at;
        }
        end = 13 + n;
    }

    const int32 q = timp / 3600;
    put_two_digits(text, 0, q - (q / 24) * 24);        // hours
    put_two_digits(text, 3, (timp / 60) % 60);         // minutes
    put_two_digits(text, 6, timp - (timp / 60) * 60);  // seconds

    // The text ends here, so a shorter time leaves nothing of a longer one.
    text[end] = '\0';
}
