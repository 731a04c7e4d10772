// The winner screen's elapsed-time text.
#include "screens/time_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct TimeCase {
    int32 timp;
    const char* text;
};

TEST(TimeText, EveryRangeOfTime) {
    const TimeCase cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3725, "01:02:05"},
        {86399, "23:59:59"},
        {86400, "00:00:00+1zile"},
        {90061, "01:01:01+1zile"},
        {190800, "05:00:00+2zile"},
        {864000, "00:00:00+10zile"},
        {2147483647, "03:14:07+24855zile"},
        // Only a clock set back or an edited save file gives this.
        {-3725, "00:00:00"},
    };
    for (const TimeCase& c : cases) {
        TimeParts parts{};
        // Garbage in the buffer must not show through.
        std::memset(parts.character, 'x', sizeof parts.character);
        build_time_text(c.timp, parts);
        SCOPED_TRACE(c.timp);
        EXPECT_STREQ(parts.character, c.text);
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
