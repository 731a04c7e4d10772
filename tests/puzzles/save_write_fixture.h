// What the save writer tests share: a stored file, a refused one, a working
// directory holding the first, and the temporary files a save left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_ops.h"
#include "puzzles/save_file.h"
#include "puzzles_fixture.h"
#include "save_board_fixture.h"

namespace puzzles_test {

inline const std::string old_save = "0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n";
inline const std::string refused = "1\n5 3 4\n";  // a board cut short: the reader refuses it

class SaveWrite : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        write_file("salvare.in", old_save);
        set_saved_game();
    }
    void TearDown() override {
        file_ops::set_file_ops({});
        InTempDir::TearDown();
    }

    // Saves the board form, returning what was said on standard error.
    static std::string save() {
        ::testing::internal::CaptureStderr();
        scriere_salvare(true);
        return ::testing::internal::GetCapturedStderr();
    }
};

// The temporary files left in the working directory.
inline std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace puzzles_test
