// The winner screen's elapsed-time text.
#include "screens/time_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks build_time_text, which splits a number of seconds into days, hours, minutes and seconds
// and writes them as text into the same TimeParts. For example 190800 is 2 days (172800) plus
// 18000 seconds, which gives "05:00:00+2zile". The day suffix appears from 86400 on, and a
// negative time gives zero in each part. The tests also reuse or dirty the buffer, so the text
// must be ended properly on each call.
struct TimeCase {
    int32 timp;
    const char* text;
    int32 zile, ore, minute, sec;
};

TEST(TimeText, EveryRangeOfTime) {
    const TimeCase cases[] = {
        {0, "00:00:00", 0, 0, 0, 0},
        {59, "00:00:59", 0, 0, 0, 59},
        {3725, "01:02:05", 0, 1, 2, 5},
        {86399, "23:59:59", 0, 23, 59, 59},
        {86400, "00:00:00+1zile", 1, 0, 0, 0},
        {90061, "01:01:01+1zile", 1, 1, 1, 1},
        {190800, "05:00:00+2zile", 2, 5, 0, 0},
        {864000, "00:00:00+10zile", 10, 0, 0, 0},
        {2147483647, "03:14:07+24855zile", 24855, 3, 14, 7},
        // Only a clock set back or an edited save file gives this.
        {-3725, "00:00:00", 0, 0, 0, 0},
    };
    for (const TimeCase& c : cases) {
        TimeParts parts{};
        // Garbage in the buffer must not show through.
        std::memset(parts.character, 'x', sizeof parts.character);
        // The buffer holds no zero byte at this point, so the string comparison below passes only
        // if the call writes its own terminator.
        build_time_text(c.timp, parts);
        SCOPED_TRACE(c.timp);
        EXPECT_STREQ(parts.character, c.text);
        EXPECT_EQ(parts.zile, c.zile);
        EXPECT_EQ(parts.ore, c.ore);
        EXPECT_EQ(parts.minute, c.minute);
        EXPECT_EQ(parts.sec, c.sec);
    }
}

// One TimeParts serves all three calls, with texts of 15, 14 and 8 characters. Without a new
// terminator each time, the tail of the longer text would still show after the shorter one.
TEST(TimeText, ShorterTextAfterLongerLeavesNothingBehind) {
    TimeParts parts{};
    build_time_text(864000, parts);
    EXPECT_EQ(std::string(parts.character), "00:00:00+10zile");
    build_time_text(172800, parts);
    EXPECT_EQ(std::string(parts.character), "00:00:00+2zile");
    build_time_text(3600, parts);
    EXPECT_EQ(std::string(parts.character), "01:00:00");
}

}  // namespace
