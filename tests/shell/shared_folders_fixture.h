// The shared-folder tests' cases, played by real processes as real
// accounts: the folders of a case, what a case sets up and expects, and the
// runner that plays a table of them.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_game_fixture.h"
#include "game_fixture.h"
#include "support/unavailable.h"

namespace shell_test {

namespace fs = std::filesystem;

extern const std::string short_form;

// The folders of one case, under a folder every account may enter.
struct Place {
    fs::path base;
    const Accounts& accounts;
    mutable std::vector<int> holding = {};  // descriptors kept open while the game runs

    ~Place() {
        for (int fd : holding) close(fd);
    }

    const Account& player() const { return accounts.player(); }
    const Account& other() const { return accounts.other(); }

    // A folder of `owner` (root when nullptr) holding the test library.
    fs::path folder(const std::string& name, const Account* owner, mode_t mode) const {
        const fs::path dir = base / name;
        fs::create_directories(dir);
        write_library(dir);
        own(dir, owner);
        chmod(dir.c_str(), mode);
        return dir;
    }
    void file(const fs::path& path, const std::string& text, const Account* owner, mode_t mode) const {
        write_file(path, text);
        own(path, owner);
        chmod(path.c_str(), mode);
    }
    void link(const fs::path& path, const fs::path& to, const Account* owner) const {
        fs::create_symlink(to, path);
        own(path, owner);
    }
    static void own(const fs::path& path, const Account* owner) {
        if (owner != nullptr) {
            ASSERT_EQ(lchown(path.c_str(), owner->uid, owner->gid), 0) << path;
        }
    }
    // Holds a lock of `kind` on `path` (opened as it is, links not followed)
    // for the whole case, as another process would.
    void lock(const fs::path& path, int kind) const {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_GE(fd, 0) << path;
        holding.push_back(fd);
        ASSERT_EQ(flock(fd, kind | LOCK_NB), 0) << path;
    }
    // `text` with each "BASE" put as the base folder.
    std::string at_base(std::string text) const {
        for (std::size_t at = 0; (at = text.find("BASE", at)) != std::string::npos;) {
            text.replace(at, 4, base.string());
            at += base.string().size();
        }
        return text;
    }
};

struct Info {
    bool exists = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};
Info info(const fs::path& path);

// Whether `path` holds the board form.
bool holds_board(const fs::path& path);

// No temporary file of the game's is left in `dir`.
void expect_no_temporaries(const fs::path& dir);

enum class Who { player, root };

struct AccountCase {
    const char* name;
    std::function<fs::path(const Place&)> make;  // sets the case up; the folder the game runs in
    Who runs;
    Play play;
    int code;
    std::string said;  // all of standard error, "BASE" standing for the case's base folder
    std::function<void(const Place&, const fs::path& folder)> check;
    std::function<void(const Place&)> during = {};  // done once the game shows its board
};

// Plays each case in a base folder of its own under `dir`.
void play_cases(const Accounts& accounts, const fs::path& dir, const std::vector<AccountCase>& cases);

class SharedFolders : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) ROOT_UNAVAILABLE(accounts_.error);
        // Root can always make accounts: failing to is a fault of the machine.
        ASSERT_TRUE(accounts_.ok()) << accounts_.error;
        chmod(dir_.path().c_str(), 0755);  // every account may enter
    }
    Accounts accounts_;
    WorkDir dir_;
};

}  // namespace shell_test
