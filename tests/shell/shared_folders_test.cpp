// The save where folders are shared, played by real processes as real
// accounts: whose links the game follows, whose files stay whose, what an
// interrupted save leaves, and that one save file is one game.
#include <gtest/gtest.h>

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
namespace {

namespace fs = std::filesystem;

const std::string short_form = "0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n";
const std::string refused = "1\n5 3 4\n";  // a board cut short
const std::string foreign =
    "salvare.in (este legatura unui alt utilizator, pe care jocul nu o urmeaza)";
const std::string foreign_said = "Talvenorix: salvare.in nu poate fi citit " + foreign.substr(11) +
                                 "\nTalvenorix: jocul nu a putut fi salvat in " + foreign + "\n";

// The folders of one case, under a folder every account may enter.
struct Place {
    fs::path base;
    const Accounts& accounts;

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
};

struct Info {
    bool exists = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};
Info info(const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {};
    return {true, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
}

bool holds_board(const fs::path& path) {
    const std::string text = read_file(path);
    return text.rfind("1\n", 0) == 0 && text.size() > 700;
}

// No temporary file of the game's is left in `dir`.
void expect_no_temporaries(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

enum class Who { player, root };

struct AccountCase {
    const char* name;
    std::function<fs::path(const Place&)> make;  // sets the case up; the folder the game runs in
    Who runs;
    Play play;
    int code;
    std::string said;  // all of standard error
    std::function<void(const Place&, const fs::path& folder)> check;
};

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

const AccountCase account_cases[] = {
    {"another account's link in a sticky folder into the player's file",
     [](const Place& p) {
         const fs::path shared = p.folder("shared", nullptr, 01777);
         p.file(shared / "notes.txt", "my notes\n", &p.player(), 0644);
         p.link(shared / "salvare.in", "notes.txt", &p.other());
         return shared;
     },
     Who::player, Play::deal_then_escape, 1, foreign_said,
     [](const Place&, const fs::path& shared) {
         EXPECT_EQ(read_file(shared / "notes.txt"), "my notes\n");
         EXPECT_FALSE(info(shared / "notes.txt.bad").exists);
         EXPECT_FALSE(info(shared / "salvare.in.bad").exists);
         EXPECT_TRUE(fs::is_symlink(shared / "salvare.in"));
         expect_no_temporaries(shared);
     }},
    {"root and another account's link into a root-only folder",
     [](const Place& p) {
         const fs::path secret = p.folder("root-only", nullptr, 0700);
         p.file(secret / "secret.conf", "key=1\n", nullptr, 0644);
         const fs::path home = p.folder("other-home", &p.other(), 0755);
         p.link(home / "salvare.in", secret / "secret.conf", &p.other());
         return home;
     },
     Who::root, Play::deal_then_escape, 1, foreign_said,
     [](const Place& p, const fs::path& home) {
         EXPECT_EQ(read_file(p.base / "root-only/secret.conf"), "key=1\n");
         EXPECT_EQ(std::distance(fs::directory_iterator(p.base / "root-only"), fs::directory_iterator()), 7)
             << "the library and the secret only";
         EXPECT_FALSE(info(home / "salvare.in.bad").exists);
     }},
    {"root and another account's dangling link into a root-only folder",
     [](const Place& p) {
         p.folder("root-only", nullptr, 0700);
         const fs::path home = p.folder("other-home", &p.other(), 0755);
         p.link(home / "salvare.in", p.base / "root-only/made-by-the-game", &p.other());
         return home;
     },
     Who::root, Play::deal_then_escape, 1, foreign_said,
     [](const Place& p, const fs::path&) { EXPECT_FALSE(info(p.base / "root-only/made-by-the-game").exists); }},
    {"root saving in a player's folder keeps the player's owner, group and mode",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / "salvare.in", short_form, &p.player(), 0640);
         return home;
     },
     Who::root, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path& home) {
         const Info saved = info(home / "salvare.in");
         EXPECT_EQ(saved.uid, p.player().uid);
         EXPECT_EQ(saved.gid, p.player().gid);
         EXPECT_EQ(saved.mode, 0640u);
         EXPECT_TRUE(holds_board(home / "salvare.in"));
         expect_no_temporaries(home);
     }},
    {"root's first save in a player's folder is the player's",
     [](const Place& p) { return p.folder("player-home", &p.player(), 0755); },
     Who::root, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path& home) {
         const Info saved = info(home / "salvare.in");
         EXPECT_EQ(saved.uid, p.player().uid) << "the player's own saves may replace it";
         EXPECT_EQ(saved.gid, p.player().gid);
         EXPECT_TRUE(holds_board(home / "salvare.in"));
         expect_no_temporaries(home);
     }},
    {"a write-only save file of the player",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / "salvare.in", short_form, &p.player(), 0200);
         return home;
     },
     Who::player, Play::deal_then_escape, 0,
     "Talvenorix: salvare.in nu poate fi citit (nu aveti dreptul de acces la fisier)\n"
     "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n",
     [](const Place&, const fs::path& home) {
         const Info saved = info(home / "salvare.in");
         EXPECT_EQ(saved.mode, 0600u) << "the owner may read the next board back";
         EXPECT_EQ(saved.links, 1u);
         EXPECT_TRUE(holds_board(home / "salvare.in"));
         EXPECT_EQ(read_file(home / "salvare.in.bad"), short_form);
         EXPECT_EQ(info(home / "salvare.in.bad").links, 1u);
         expect_no_temporaries(home);
     }},
    {"a read-only refused file of another account",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / "salvare.in", refused, &p.other(), 0444);
         return home;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: jocul nu a putut fi salvat in salvare.in (nu aveti dreptul de acces la fisier)\n",
     [](const Place& p, const fs::path& home) {
         EXPECT_EQ(read_file(home / "salvare.in"), refused);
         EXPECT_EQ(info(home / "salvare.in").uid, p.other().uid);
         EXPECT_FALSE(info(home / "salvare.in.bad").exists);
         expect_no_temporaries(home);
     }},
    {"an older refused copy of another account beside a refused file of the player",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / "salvare.in", refused, &p.player(), 0644);
         p.file(home / "salvare.in.bad", "another account's copy\n", &p.other(), 0644);
         return home;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: salvare.in.bad (nu "
     "aveti dreptul de acces la fisier)\n",
     [](const Place& p, const fs::path& home) {
         EXPECT_EQ(read_file(home / "salvare.in"), refused);
         EXPECT_EQ(read_file(home / "salvare.in.bad"), "another account's copy\n");
         EXPECT_EQ(info(home / "salvare.in.bad").uid, p.other().uid);
         expect_no_temporaries(home);
     }},
    {"a folder that can be entered but not read: its lock file is made all the same, and the game saves",
     [](const Place& p) { return p.folder("write-only-folder", &p.player(), 0333); },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path& folder) {
         EXPECT_TRUE(holds_board(folder / "salvare.in"));
         const Info lock = info(folder / ".salvare.in.lock");
         EXPECT_EQ(lock.uid, p.player().uid);
         EXPECT_EQ(lock.mode, 0600u);
     }},
    {"a game folder the player may not write, her link leading out of it: no lock there, said once, and "
     "the game goes on",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::create_directory(home / "synced");
         Place::own(home / "synced", &p.player());
         p.link(home / "salvare.in", "synced/game", &p.player());
         chmod(home.c_str(), 0555);
         return home;
     },
     Who::player, Play::deal_then_escape, 0,
     "Talvenorix: nu se poate verifica daca jocul mai ruleaza in acest folder (nu aveti dreptul de acces "
     "la fisier); jocul continua\n",
     [](const Place&, const fs::path& home) { EXPECT_TRUE(holds_board(home / "synced/game")); }},
    {"stale temporaries of the player removed at the next start, and only those",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::create_directory(home / "synced");
         Place::own(home / "synced", &p.player());
         p.file(home / "synced/game", short_form, &p.player(), 0644);
         p.link(home / "salvare.in", "synced/game", &p.player());
         for (const char* gone : {"salvare.in.tmp-Ab3dE9", "salvare.in.bad.tmp-x1y2z3", "synced/game.tmp-Zz9Zz9"}) {
             p.file(home / gone, short_form, &p.player(), 0600);
         }
         p.file(home / "salvare.in.tmp-Qq1111", "another account's\n", &p.other(), 0644);
         p.file(home / "salvare.in.tmp-Ab3dE", "not our pattern\n", &p.player(), 0644);
         p.file(home / "notes.tmp-Ab3dE9", "not our file's\n", &p.player(), 0644);
         p.link(home / "salvare.in.tmp-Lnk123", "notes.tmp-Ab3dE9", &p.player());
         return home;
     },
     Who::player, Play::escape_at_title, 0, "",
     [](const Place&, const fs::path& home) {
         for (const char* gone : {"salvare.in.tmp-Ab3dE9", "salvare.in.bad.tmp-x1y2z3", "synced/game.tmp-Zz9Zz9"}) {
             EXPECT_FALSE(info(home / gone).exists) << gone;
         }
         for (const char* kept : {"salvare.in.tmp-Qq1111", "salvare.in.tmp-Ab3dE", "notes.tmp-Ab3dE9",
                                  "salvare.in.tmp-Lnk123"}) {
             EXPECT_TRUE(info(home / kept).exists) << kept;
         }
         EXPECT_EQ(read_file(home / "synced/game"), short_form) << "nothing of its own to store";
     }},
};

TEST_F(SharedFolders, EachCaseSavesOrRefusesAsItsOwnerWould) {
    int n = 0;
    for (const AccountCase& c : account_cases) {
        SCOPED_TRACE(c.name);
        const Place place{dir_.path() / ("case-" + std::to_string(++n)), accounts_};
        fs::create_directory(place.base);
        chmod(place.base.c_str(), 0755);
        const fs::path folder = c.make(place);
        ChildGame game;
        game.folder = folder;
        game.as = c.runs == Who::player ? &accounts_.player() : nullptr;
        game.play = c.play;
        const ChildEnd end = run_child(game);
        EXPECT_EQ(end.code, c.code);
        EXPECT_EQ(end.err, c.said);
        c.check(place, folder);
    }
}

// The synced-folder case: two folders whose salvare.in link to one file are
// one game, so a second copy in the other folder stops at once.
TEST(OneSaveFile, TwoFoldersLinkingToItAreOneGame) {
    WorkDir dir;
    const fs::path shared = dir.path() / "synced";
    fs::create_directory(shared);
    write_file(shared / "game", short_form);
    for (const char* name : {"first", "second"}) {
        fs::create_directory(dir.path() / name);
        write_library(dir.path() / name);
        fs::create_symlink("../synced/game", dir.path() / name / "salvare.in");
    }
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ChildGame first;
    first.folder = dir.path() / "first";
    first.at_board = [&] {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(ready[1], &byte, 1);
        ignored = read(go[0], &byte, 1);  // until the second copy has come and gone
    };
    ChildRun playing(first);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first copy never showed its board";

    ChildGame second;
    second.folder = dir.path() / "second";
    second.play = Play::escape_at_title;
    const ChildEnd stopped = run_child(second);
    EXPECT_EQ(stopped.code, 1);
    EXPECT_EQ(stopped.err, "Talvenorix: jocul ruleaza deja cu fisierul salvat din folderul ../synced\n");

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    const ChildEnd end = playing.finish();
    EXPECT_EQ(end.code, 0) << end.err;
    EXPECT_TRUE(holds_board(shared / "game"));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// The X server gone as the quit sequence closes the window, after its save:
// nothing is saved twice and the exit code is the quit sequence's.
TEST(DisplayLostAtTheQuit, SavesOnceAndEndsWithTheQuitSequencesCode) {
    struct LostCase {
        const char* name;
        bool save_fails;  // salvare.in is a folder
        int code;
        std::string said;
    } cases[] = {
        {"a save that succeeded", false, 0, "Talvenorix: legatura cu ecranul grafic s-a pierdut\n"},
        {"a save that failed", true, 1,
         "Talvenorix: salvare.in nu poate fi citit (este un folder, nu un fisier)\n"
         "Talvenorix: jocul nu a putut fi salvat in salvare.in (este un folder, nu un fisier)\n"
         "Talvenorix: legatura cu ecranul grafic s-a pierdut\n"},
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        write_library(dir.path());
        if (c.save_fails) fs::create_directory(dir.path() / "salvare.in");
        ChildGame game;
        game.folder = dir.path();
        game.display_lost_at_close = true;
        const ChildEnd end = run_child(game);
        EXPECT_EQ(end.code, c.code);
        EXPECT_EQ(end.err, c.said);
        if (!c.save_fails) {
            EXPECT_TRUE(holds_board(dir.path() / "salvare.in"));
        }
    }
}

}  // namespace
}  // namespace shell_test
