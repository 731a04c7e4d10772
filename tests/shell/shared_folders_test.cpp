// The save where folders are shared, played by real processes as real
// accounts: whose links the game follows, whose files stay whose, what an
// interrupted save leaves, and that one save file is one game.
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
#include "support/scoped_env.h"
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
    std::string said;  // all of standard error, "BASE" standing for the case's base folder
    std::function<void(const Place&, const fs::path& folder)> check;
    std::function<void(const Place&)> during = {};  // done once the game shows its board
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

const std::vector<AccountCase> account_cases = {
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
    {"another account's folder link on the way to where the player's link leads: no save, clean-up or lock "
     "there",
     [](const Place& p) {
         const fs::path other = p.folder("player-other", &p.player(), 0755);  // another board of hers
         p.file(other / "salvare.in", short_form, &p.player(), 0600);
         p.file(other / "salvare.in.tmp-Keep01", "hers\n", &p.player(), 0600);
         const fs::path c2 = p.folder("c2", &p.other(), 0755);
         p.link(c2 / "sync", other, &p.other());
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.link(home / "salvare.in", c2 / "sync/salvare.in", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: salvare.in nu poate fi citit (folderul BASE/c2/sync de pe drum este legatura unui alt "
     "utilizator, pe care jocul nu o urmeaza)\n"
     "Talvenorix: jocul nu a putut fi salvat in BASE/c2/sync/salvare.in (folderul BASE/c2/sync de pe drum este "
     "legatura unui alt utilizator, pe care jocul nu o urmeaza)\n",
     [](const Place& p, const fs::path&) {
         const fs::path other = p.base / "player-other";
         EXPECT_EQ(read_file(other / "salvare.in"), short_form);
         EXPECT_TRUE(info(other / "salvare.in.tmp-Keep01").exists);
         EXPECT_FALSE(info(other / ".salvare.in.lock").exists);
     }},
    {"the same swap made while the player plays: the save goes to the folder reached at the start",
     [](const Place& p) {
         const fs::path other = p.folder("player-other", &p.player(), 0755);
         p.file(other / "salvare.in", short_form, &p.player(), 0600);
         const fs::path c2 = p.folder("c2", &p.other(), 0755);
         fs::create_directory(c2 / "sync");
         Place::own(c2 / "sync", &p.player());
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.link(home / "salvare.in", c2 / "sync/salvare.in", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path&) {
         EXPECT_EQ(read_file(p.base / "player-other/salvare.in"), short_form);
         EXPECT_TRUE(holds_board(p.base / "c2/sync.moved/salvare.in"));
         expect_no_temporaries(p.base / "player-other");
     },
     [](const Place& p) {
         fs::rename(p.base / "c2/sync", p.base / "c2/sync.moved");
         p.link(p.base / "c2/sync", p.base / "player-other", &p.other());
     }},
    {"root's own link, another account's folder on the way pointed at a system folder",
     [](const Place& p) {
         p.folder("etc", nullptr, 0755);
         const fs::path other = p.folder("other-home", &p.other(), 0755);
         p.link(other / "sync", p.base / "etc", &p.other());
         const fs::path home = p.folder("root-home", nullptr, 0755);
         p.link(home / "salvare.in", other / "sync/salvare.in", nullptr);
         return home;
     },
     Who::root, Play::deal_then_escape, 1,
     "Talvenorix: salvare.in nu poate fi citit (folderul BASE/other-home/sync de pe drum este legatura unui "
     "alt utilizator, pe care jocul nu o urmeaza)\n"
     "Talvenorix: jocul nu a putut fi salvat in BASE/other-home/sync/salvare.in (folderul BASE/other-home/sync "
     "de pe drum este legatura unui alt utilizator, pe care jocul nu o urmeaza)\n",
     [](const Place& p, const fs::path&) {
         EXPECT_FALSE(info(p.base / "etc/salvare.in").exists);
         EXPECT_FALSE(info(p.base / "etc/.salvare.in.lock").exists);
     }},
    {"root's own link, another account's folder on the way pointed at a third account's game",
     [](const Place& p) {
         const fs::path game = p.folder("player-game", &p.player(), 0700);
         p.file(game / "salvare.in", short_form, &p.player(), 0600);
         const fs::path other = p.folder("other-home", &p.other(), 0755);
         p.link(other / "sync", game, &p.other());
         const fs::path home = p.folder("root-home", nullptr, 0755);
         p.link(home / "salvare.in", other / "sync/salvare.in", nullptr);
         return home;
     },
     Who::root, Play::deal_then_escape, 1,
     "Talvenorix: salvare.in nu poate fi citit (folderul BASE/other-home/sync de pe drum este legatura unui "
     "alt utilizator, pe care jocul nu o urmeaza)\n"
     "Talvenorix: jocul nu a putut fi salvat in BASE/other-home/sync/salvare.in (folderul BASE/other-home/sync "
     "de pe drum este legatura unui alt utilizator, pe care jocul nu o urmeaza)\n",
     [](const Place& p, const fs::path&) {
         EXPECT_EQ(read_file(p.base / "player-game/salvare.in"), short_form);
         EXPECT_EQ(info(p.base / "player-game/salvare.in").mode, 0600u);
     }},
    {"a setgid folder of another group, the player's file of a group she is not in: no group access",
     [](const Place& p) {
         const fs::path play = p.folder("play", nullptr, 0755);
         EXPECT_EQ(chown(play.c_str(), 0, p.other().gid), 0);
         chmod(play.c_str(), 02777);
         p.file(play / "salvare.in", short_form, &p.player(), 0660);
         EXPECT_EQ(chown((play / "salvare.in").c_str(), p.player().uid, 0), 0);
         return play;
     },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path& play) {
         const Info saved = info(play / "salvare.in");
         EXPECT_EQ(saved.uid, p.player().uid);
         EXPECT_EQ(saved.gid, p.other().gid) << "the folder's group, as the folder gives it";
         EXPECT_EQ(saved.mode, 0600u) << "nothing for that group, nor for others";
         EXPECT_TRUE(holds_board(play / "salvare.in"));
     }},
    {"the player's own link into a folder she may not write: the folder is named",
     [](const Place& p) {
         const fs::path ro = p.folder("ro", nullptr, 0755);
         p.file(ro / "game", short_form, &p.player(), 0644);
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.link(home / "salvare.in", ro / "game", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: nu se poate verifica daca jocul mai ruleaza in folderul BASE/ro (nu aveti dreptul de acces "
     "la fisier); jocul continua\n"
     "Talvenorix: jocul nu a putut fi salvat in BASE/ro/game (nu aveti dreptul de a scrie in folderul BASE/ro)\n",
     [](const Place& p, const fs::path&) {
         EXPECT_EQ(read_file(p.base / "ro/game"), short_form);
         expect_no_temporaries(p.base / "ro");
     }},
};

// The lock: a file of the user's own in the folder, which no other account
// can hold, and which the game never takes from another account or through
// a link.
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
    {"the player's own lock file left open to others is closed to them",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.file(home / ".salvare.in.lock", "", &p.player(), 0644);
         return home;
     },
     Who::player, Play::escape_at_title, 0, "",
     [](const Place&, const fs::path& home) { EXPECT_EQ(info(home / ".salvare.in.lock").mode, 0600u); }},
    {"root's lock file in a player's folder is the player's, for her own games to use",
     [](const Place& p) { return p.folder("player-home", &p.player(), 0755); },
     Who::root, Play::escape_at_title, 0, "",
     [](const Place& p, const fs::path& home) {
         const Info lock = info(home / ".salvare.in.lock");
         EXPECT_EQ(lock.uid, p.player().uid);
         EXPECT_EQ(lock.mode, 0600u);
     }},
};

// Plays each case in a base folder of its own.
void play_cases(const Accounts& accounts, const fs::path& dir, const std::vector<AccountCase>& cases) {
    int n = 0;
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Place place{dir / ("case-" + std::to_string(++n)), accounts};
        fs::create_directory(place.base);
        chmod(place.base.c_str(), 0755);
        const fs::path folder = c.make(place);
        ChildGame game;
        game.folder = folder;
        game.as = c.runs == Who::player ? &accounts.player() : nullptr;
        game.play = c.play;
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        if (c.during) {
            game.at_board = [&] {
                char byte = 1;
                [[maybe_unused]] ssize_t ignored = write(ready[1], &byte, 1);
                ignored = read(go[0], &byte, 1);
            };
        }
        ChildRun playing(game);
        if (c.during) {
            char byte = 0;
            close(ready[1]);
            ready[1] = -1;
            EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the game never showed its board";
            c.during(place);
            EXPECT_EQ(write(go[1], &byte, 1), 1);
        }
        const ChildEnd end = playing.finish();
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
        EXPECT_EQ(end.code, c.code);
        EXPECT_EQ(end.err, place.at_base(c.said));
        c.check(place, folder);
    }
}

TEST_F(SharedFolders, EachCaseSavesOrRefusesAsItsOwnerWould) { play_cases(accounts_, dir_.path(), account_cases); }

TEST_F(SharedFolders, TheLockIsAFileOfTheUsersOwn) { play_cases(accounts_, dir_.path(), lock_cases); }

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
