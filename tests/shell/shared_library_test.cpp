// The library files where folders are shared, played by real processes as
// real accounts: reached as the save file is, through the user's own links
// and root's only, and never read past a library's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "puzzles/library_files.h"
#include "shared_folders_fixture.h"

namespace shell_test {
namespace {

const std::string not_opened =
    "Talvenorix: usor.in: fisierul nu poate fi deschis (este legatura unui alt utilizator, pe care jocul nu o "
    "urmeaza)\n";

const std::vector<AccountCase> library_cases = {
    {"another account's link as usor.in in a shared folder, into the player's private file",
     [](const Place& p) {
         const fs::path own = p.folder("player-private", &p.player(), 0700);
         p.file(own / "notes.txt", "1 2 3\n", &p.player(), 0600);
         const fs::path shared = p.folder("shared", nullptr, 01777);
         fs::remove(shared / "usor.in");
         p.link(shared / "usor.in", own / "notes.txt", &p.other());
         return shared;
     },
     Who::player, Play::escape_at_title, 1, not_opened,
     [](const Place&, const fs::path& shared) { EXPECT_FALSE(info(shared / "salvare.in").exists); }},
    {"root, and the player's link as usor.in into a root-only file",
     [](const Place& p) {
         const fs::path secret = p.folder("root-only", nullptr, 0700);
         p.file(secret / "secret.conf", "4 5 6\n", nullptr, 0600);
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::remove(home / "usor.in");
         p.link(home / "usor.in", secret / "secret.conf", &p.player());
         return home;
     },
     Who::root, Play::escape_at_title, 1, not_opened,
     [](const Place&, const fs::path&) {}},
    {"root's link as usor.in, into the system's copy, is the system's and followed",
     [](const Place& p) {
         const fs::path system = p.folder("system", nullptr, 0755);
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         fs::remove(home / "usor.in");
         p.link(home / "usor.in", system / "usor.in", nullptr);
         return home;
     },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place&, const fs::path& home) { EXPECT_TRUE(holds_board(home / "salvare.in")); }},
    {"a library file whose numbers start past the bound is read no further",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         const std::string spaced = std::string(library_files::max_read, ' ') + read_file(home / "usor.in");
         p.file(home / "usor.in", spaced, &p.player(), 0644);
         return home;
     },
     Who::player, Play::escape_at_title, 1,
     "Talvenorix: usor.in: numerele sale nu se incheie in primii " + std::to_string(library_files::max_read) +
         " de octeti, cat incape o biblioteca; fisierul nu a fost citit mai departe\n",
     [](const Place&, const fs::path&) {}},
};

TEST_F(SharedFolders, LibraryFilesAreReachedAsTheSaveFileIs) {
    play_cases(accounts_, dir_.path(), library_cases);
}

}  // namespace
}  // namespace shell_test
