// One copy of the game per folder and per save file, where folders are
// shared: the lock is a file of the user's own, and folders whose salvare.in
// is one file are one game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shared_folders_fixture.h"
#include "support/scoped_env.h"

namespace shell_test {
namespace {

// What is said of a lock file `file` that is not used, for the lock `where`.
std::string unused_lock(const std::string& where, const std::string& file, const std::string& why) {
    return "Talvenorix: nu se poate verifica daca jocul mai ruleaza " + where + ": fisierul de blocare " + file +
           " " + why + ", asa ca nu este folosit; jocul continua\n";
}

// What a save through one name, `path`, of a file of several says.
std::string other_names_kept(const std::string& path) {
    return "Talvenorix: " + path +
           " avea si alte nume (legaturi fizice); acestea pastreaza continutul de dinainte de salvare\n";
}

// The lock: a file of the user's own in the folder, of that one name, which
// no other account can hold, and which the game never takes from another
// account, through a link, or as a second name of another file; nor does it
// change the mode of a file it did not make.
const std::vector<AccountCase> lock_cases = {
    {"another account's shared lock on the folder itself keeps no one out",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.lock(home, LOCK_SH);
         return home;
     },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place&, const fs::path& home) { EXPECT_TRUE(holds_board(home / "salvare.in")); }},
    {"another account's lock file, held: not used, said, and the game goes on",
     [](const Place& p) {
         const fs::path shared = p.folder("shared", nullptr, 01777);
         p.file(shared / ".salvare.in.lock", "", &p.other(), 0644);
         p.lock(shared / ".salvare.in.lock", LOCK_EX);
         return shared;
     },
     Who::player, Play::deal_then_escape, 0,
     "Talvenorix: nu se poate verifica daca jocul mai ruleaza in acest folder: fisierul de blocare "
     ".salvare.in.lock este al altui utilizator, asa ca nu este folosit; jocul continua\n",
     [](const Place& p, const fs::path& shared) {
         EXPECT_TRUE(holds_board(shared / "salvare.in"));
         EXPECT_EQ(info(shared / ".salvare.in.lock").uid, p.other().uid);
     }},
    {"another account's link at the lock file's name, into the player's file: never followed",
     [](const Place& p) {
         const fs::path shared = p.folder("shared", nullptr, 01777);
         p.file(shared / "notes.txt", "my notes\n", &p.player(), 0644);
         p.link(shared / ".salvare.in.lock", "notes.txt", &p.other());
         return shared;
     },
     Who::player, Play::deal_then_escape, 0,
     "Talvenorix: nu se poate verifica daca jocul mai ruleaza in acest folder: fisierul de blocare "
     ".salvare.in.lock este o legatura simbolica, pe care jocul nu o urmeaza, asa ca nu este folosit; jocul "
     "continua\n",
     [](const Place&, const fs::path& shared) {
         EXPECT_EQ(read_file(shared / "notes.txt"), "my notes\n");
         EXPECT_EQ(info(shared / "notes.txt").mode, 0644u);
         EXPECT_TRUE(fs::is_symlink(shared / ".salvare.in.lock"));
         EXPECT_TRUE(holds_board(shared / "salvare.in"));
     }},
    {"a folder at the lock file's name",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::create_directory(home / ".salvare.in.lock");
         Place::own(home / ".salvare.in.lock", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 0,
     "Talvenorix: nu se poate verifica daca jocul mai ruleaza in acest folder: fisierul de blocare "
     ".salvare.in.lock nu este un fisier obisnuit, asa ca nu este folosit; jocul continua\n",
     [](const Place&, const fs::path& home) { EXPECT_TRUE(holds_board(home / "salvare.in")); }},
    {"the player's own lock file held by another process: another copy runs",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / ".salvare.in.lock", "", &p.player(), 0600);
         p.lock(home / ".salvare.in.lock", LOCK_EX);
         return home;
     },
     Who::player, Play::escape_at_title, 1, "Talvenorix: jocul ruleaza deja in acest folder\n",
     [](const Place&, const fs::path& home) { EXPECT_FALSE(info(home / "salvare.in").exists); }},
    {"the player's own lock file left open to others: not used, and its mode is left alone",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / ".salvare.in.lock", "", &p.player(), 0644);
         return home;
     },
     Who::player, Play::escape_at_title, 0,
     unused_lock("in acest folder", ".salvare.in.lock", "nu are drepturile 0600 ale jocului"),
     [](const Place&, const fs::path& home) { EXPECT_EQ(info(home / ".salvare.in.lock").mode, 0644u); }},
    {"another account's hard link to the player's save as the lock file, held: not used, and the save keeps "
     "its mode",
     [](const Place& p) {
         // The save in a folder both accounts may write; the player plays in
         // b/ through her own link to it.
         const fs::path shared = p.folder("shared", nullptr, 0777);
         p.file(shared / "salvare.in", short_form, &p.player(), 0664);
         const fs::path b = p.folder("shared/b", nullptr, 0777);
         p.link(b / "salvare.in", "../salvare.in", &p.player());
         fs::create_hard_link(shared / "salvare.in", b / ".salvare.in.lock");
         p.lock(b / ".salvare.in.lock", LOCK_EX);
         return b;
     },
     Who::player, Play::deal_then_escape, 0,
     unused_lock("in acest folder", ".salvare.in.lock", "are si alte nume (legaturi fizice)") +
         other_names_kept("../salvare.in"),
     [](const Place&, const fs::path& b) {
         EXPECT_TRUE(holds_board(b / "../salvare.in"));
         EXPECT_EQ(info(b / "../salvare.in").mode, 0664u);
         EXPECT_EQ(read_file(b / ".salvare.in.lock"), short_form);
         EXPECT_EQ(info(b / ".salvare.in.lock").mode, 0664u);
     }},
    {"another account's hard link to the player's save as its lock in the shared runtime folder, held: not "
     "used, and the save keeps its mode",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / "salvare.in", short_form, &p.player(), 0666);
         struct stat save {};
         EXPECT_EQ(stat((home / "salvare.in").c_str(), &save), 0);
         const fs::path lock = fs::path(std::getenv("XDG_RUNTIME_DIR")) /
                               ("talvenorix-" + std::to_string(save.st_dev) + "-" + std::to_string(save.st_ino) +
                                ".lock");
         fs::create_hard_link(home / "salvare.in", lock);
         p.lock(lock, LOCK_EX);
         return home;
     },
     Who::player, Play::deal_then_escape, 0,
     unused_lock("cu celelalte nume ale fisierului salvare.in", "din XDG_RUNTIME_DIR",
                 "are si alte nume (legaturi fizice)") +
         other_names_kept("salvare.in"),
     [](const Place&, const fs::path& home) {
         EXPECT_TRUE(holds_board(home / "salvare.in"));
         EXPECT_EQ(info(home / "salvare.in").mode, 0666u);
     }},
    {"root, and the player's hard link to a root file as the lock file: not used, and that file keeps its mode",
     [](const Place& p) {
         p.file(p.base / "root-file", "root's\n", nullptr, 0666);
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::create_hard_link(p.base / "root-file", home / ".salvare.in.lock");
         return home;
     },
     Who::root, Play::escape_at_title, 0,
     unused_lock("in acest folder", ".salvare.in.lock", "are si alte nume (legaturi fizice)"),
     [](const Place& p, const fs::path&) {
         EXPECT_EQ(read_file(p.base / "root-file"), "root's\n");
         EXPECT_EQ(info(p.base / "root-file").mode, 0666u);
     }},
    {"root's lock file in a player's folder is the player's, for her own games to use",
     [](const Place& p) { return p.folder("player-home", &p.player(), 0755); },
     Who::root, Play::escape_at_title, 0, "",
     [](const Place& p, const fs::path& home) {
         const Info lock = info(home / ".salvare.in.lock");
         EXPECT_EQ(lock.uid, p.player().uid);
         EXPECT_EQ(lock.mode, 0600u);
     }},
};

TEST_F(SharedFolders, TheLockIsAFileOfTheUsersOwn) {
    // A runtime folder all accounts share, as a 1777 one set by mistake.
    const fs::path runtime = dir_.path() / "runtime";
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 01777);
    const xtest::ScopedEnv runtime_folder("XDG_RUNTIME_DIR", runtime.c_str());
    play_cases(accounts_, dir_.path(), lock_cases);
}

// A runtime folder on whose way another account planted its link (at
// /tmp/runtime-root, say, before root's session made the folder): root's
// game with a save of two names makes no lock file where the link leads.
TEST_F(SharedFolders, TheRuntimeFolderIsReachedThroughNoLinkOfAnotherAccount) {
    const Place p{dir_.path(), accounts_};
    const fs::path victim = dir_.path() / "victim";
    fs::create_directory(victim);
    const fs::path runtime = p.folder("shared", nullptr, 01777) / "runtime-root";
    p.link(runtime, victim, &p.other());
    const fs::path home = p.folder("root-home", nullptr, 0755);
    p.file(home / "salvare.in", short_form, nullptr, 0644);
    fs::create_hard_link(home / "salvare.in", home / "second-name");
    const xtest::ScopedEnv runtime_folder("XDG_RUNTIME_DIR", runtime.c_str());
    ChildGame game;
    game.folder = home;
    game.play = Play::escape_at_title;
    const ChildEnd end = run_child(game);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.err, "Talvenorix: nu se poate verifica daca jocul mai ruleaza cu celelalte nume ale fisierului "
                       "salvare.in (" + runtime.string() +
                           ": este legatura unui alt utilizator, pe care jocul nu o urmeaza); jocul continua\n");
    EXPECT_TRUE(fs::is_empty(victim));
}

// The synced-folder case: two folders whose salvare.in is one file, by
// symbolic links to it or as two names of it (a hard link), are one game, so
// a second copy in the other folder stops at once; the first copy's save
// then says what became of a second name.
TEST(OneSaveFile, TwoFoldersOfOneSaveFileAreOneGame) {
    struct OneFileCase {
        const char* name;
        bool hard_link;
        std::string stopped;  // what the second copy says
        std::string saved;    // what the first one says at its save
    } cases[] = {
        {"symbolic links", false, "Talvenorix: jocul ruleaza deja cu fisierul salvat din folderul ../synced\n", ""},
        {"a hard link", true,
         "Talvenorix: jocul ruleaza deja cu fisierul salvat salvare.in, printr-un alt nume al sau\n",
         "Talvenorix: salvare.in avea si alte nume (legaturi fizice); acestea pastreaza continutul de dinainte "
         "de salvare\n"},
    };
    for (const OneFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const fs::path runtime = dir.path() / "runtime";
        fs::create_directory(runtime);
        chmod(runtime.c_str(), 0700);
        const xtest::ScopedEnv runtime_folder("XDG_RUNTIME_DIR", runtime.c_str());
        const fs::path shared = dir.path() / "synced";
        fs::create_directory(shared);
        write_file(shared / "game", short_form);
        for (const char* name : {"first", "second"}) {
            fs::create_directory(dir.path() / name);
            write_library(dir.path() / name);
            if (c.hard_link) {
                fs::create_hard_link(shared / "game", dir.path() / name / "salvare.in");
            } else {
                fs::create_symlink("../synced/game", dir.path() / name / "salvare.in");
            }
        }
        if (c.hard_link) fs::remove(shared / "game");  // two names: the two folders' salvare.in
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
        EXPECT_EQ(stopped.err, c.stopped);

        ASSERT_EQ(write(go[1], &byte, 1), 1);
        const ChildEnd end = playing.finish();
        EXPECT_EQ(end.code, 0) << end.err;
        EXPECT_EQ(end.err, c.saved);
        if (c.hard_link) {
            EXPECT_TRUE(holds_board(dir.path() / "first/salvare.in"));
            EXPECT_EQ(read_file(dir.path() / "second/salvare.in"), short_form);
        } else {
            EXPECT_TRUE(holds_board(shared / "game"));
        }
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    }
}

}  // namespace
}  // namespace shell_test
