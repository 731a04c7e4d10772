// The "%d"-like reader that every game file goes through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "puzzles/number_reader.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::vector<int32> numbers;  // everything the reader gives before it stops
    bool ended;                  // it stopped at the end, not at a non-number
};

std::FILE* stream_of(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

TEST(NumberReader, ReadsAsPercentD) {
    const Case cases[] = {
        {"blanks tabs and line ends alike", "1 2\t3\n4\r\n5\v6\f7", {1, 2, 3, 4, 5, 6, 7}, true},
        {"signs", "+5 -3 -0 +0", {5, -3, 0, 0}, true},
        {"leading zeros", "007 0000", {7, 0}, true},
        {"a number ends at a non-digit", "12abc 5", {12}, false},
        {"a row without blanks is one number", "530070000 1", {530070000, 1}, true},
        {"a lone sign is not a number", "4 - 5", {4}, false},
        {"a sign must touch its digits", "+ 5", {}, false},
        {"too large numbers hold at the int32 limits",
         "2147483647 2147483648 99999999999999999999 -2147483648 -99999999999",
         {2147483647, 2147483647, 2147483647, -2147483648, -2147483648},
         true},
        {"empty input", "", {}, true},
        {"only whitespace", " \n\r\n\t", {}, true},
        {"a decimal point stops the stream", "3.5 7", {3}, false},
        {"NUL bytes are not whitespace", std::string("1 \0 2", 5), {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = stream_of(c.text);
        NumberReader reader(file);
        std::vector<int32> numbers;
        int32 value = 0;
        while (numbers.size() < 20 && reader.read(value)) numbers.push_back(value);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(reader.count(), static_cast<int32>(c.numbers.size()));
        EXPECT_EQ(reader.ended(), c.ended);
        EXPECT_FALSE(reader.read_error());
        // Once a read has failed, every later one fails and stores nothing,
        // even where the file holds more numbers.
        int32 untouched = 77;
        EXPECT_FALSE(reader.read(untouched));
        EXPECT_EQ(untouched, 77);
        std::fclose(file);
    }
}

TEST(NumberReader, NoStreamGivesNoNumbers) {
    NumberReader reader(nullptr);
    int32 value = 3;
    EXPECT_FALSE(reader.read(value));
    EXPECT_EQ(value, 3);
}

}  // namespace
