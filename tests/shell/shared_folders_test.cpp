// The save where folders are shared, played by real processes as real
// accounts: whose links the game follows, at the file and at every folder on
// its way, whose files stay whose, and what an interrupted save leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared_folders_fixture.h"

namespace shell_test {
namespace {

const std::string refused = "1\n5 3 4\n";  // a board cut short
const std::string foreign =
    "salvare.in (este legatura unui alt utilizator, pe care jocul nu o urmeaza)";
const std::string foreign_said = "Talvenorix: salvare.in nu poate fi citit " + foreign.substr(11) +
                                 "\nTalvenorix: jocul nu a putut fi salvat in " + foreign + "\n";
// What is said when the folder BASE/`folder` on the way to salvare.in is
// another account's link.
std::string foreign_folder_said(const std::string& folder) {
    const std::string why = " (folderul BASE/" + folder +
                            " de pe drum este legatura unui alt utilizator, pe care jocul nu o urmeaza)\n";
    return "Talvenorix: salvare.in nu poate fi citit" + why + "Talvenorix: jocul nu a putut fi salvat in BASE/" +
           folder + "/salvare.in" + why;
}

// A refused save of the player's, and at salvare.in.bad a link of `owner`
// into her notes.
fs::path refused_beside_a_link(const Place& p, const Account& owner) {
    const fs::path home = p.folder("player-home", &p.player(), 0755);
    p.file(home / "salvare.in", refused, &p.player(), 0644);
    p.file(home / "notes.txt", "my notes\n", &p.player(), 0644);
    p.link(home / "salvare.in.bad", "notes.txt", &owner);
    return home;
}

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
    {"another account's refused file in a sticky folder, open to all, beside the player's older copy: "
     "nothing is written, the older copy stays",
     [](const Place& p) {
         const fs::path shared = p.folder("shared", nullptr, 01777);
         p.file(shared / "salvare.in", refused, &p.other(), 0666);
         p.file(shared / "salvare.in.bad", "the player's older copy\n", &p.player(), 0644);
         return shared;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: jocul nu a putut fi salvat in salvare.in (este al altui utilizator, intr-un folder unde doar "
     "proprietarul sau il poate inlocui)\n",
     [](const Place& p, const fs::path& shared) {
         EXPECT_EQ(read_file(shared / "salvare.in"), refused);
         EXPECT_EQ(info(shared / "salvare.in").uid, p.other().uid);
         EXPECT_EQ(read_file(shared / "salvare.in.bad"), "the player's older copy\n");
         expect_no_temporaries(shared);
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
    {"the player's own link at salvare.in.bad beside a refused file: only a name, replaced by the copy",
     [](const Place& p) { return refused_beside_a_link(p, p.player()); },
     Who::player, Play::deal_then_escape, 0, "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n",
     [](const Place&, const fs::path& home) {
         EXPECT_FALSE(fs::is_symlink(home / "salvare.in.bad"));
         EXPECT_EQ(read_file(home / "salvare.in.bad"), refused);
         EXPECT_EQ(read_file(home / "notes.txt"), "my notes\n");
         EXPECT_TRUE(holds_board(home / "salvare.in"));
     }},
    {"another account's link at salvare.in.bad beside a refused file: nothing kept, nothing replaced",
     [](const Place& p) { return refused_beside_a_link(p, p.other()); },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: salvare.in.bad (este "
     "legatura unui alt utilizator, pe care jocul nu o urmeaza)\n",
     [](const Place&, const fs::path& home) {
         EXPECT_TRUE(fs::is_symlink(home / "salvare.in.bad"));
         EXPECT_EQ(read_file(home / "notes.txt"), "my notes\n");
         EXPECT_EQ(read_file(home / "salvare.in"), refused);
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
     foreign_folder_said("c2/sync"),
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
     foreign_folder_said("other-home/sync"),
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
     foreign_folder_said("other-home/sync"),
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

TEST_F(SharedFolders, EachCaseSavesOrRefusesAsItsOwnerWould) { play_cases(accounts_, dir_.path(), account_cases); }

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
