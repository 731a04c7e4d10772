// Where folders are shared, the game names what it found: root's links are
// the system's and followed, and a read-only disk, a socket or a folder
// swapped for another account's link are each called what they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_ops.h"
#include "files/path_walk.h"
#include "files/regular_file.h"
#include "files/target_check.h"
#include "shared_folders_fixture.h"

namespace shell_test {
namespace {

// A socket bound at `path`, as a program listening there leaves it.
void make_socket(const fs::path& path) {
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path) << path;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    close(fd);
}

const std::vector<AccountCase> cause_cases = {
    {"root's folder link on the way to the player's save, as /home -> /srv/home: followed",
     [](const Place& p) {
         p.folder("srv", nullptr, 0755);
         const fs::path synced = p.folder("srv/synced", &p.player(), 0755);
         p.file(synced / "game", short_form, &p.player(), 0644);
         p.link(p.base / "home", p.base / "srv", nullptr);
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         p.link(home / "salvare.in", p.base / "home/synced/game", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 0, "",
     [](const Place& p, const fs::path&) { EXPECT_TRUE(holds_board(p.base / "srv/synced/game")); }},
    {"a socket at salvare.in is not a regular file",
     [](const Place& p) {
         const fs::path home = p.folder("player-home", &p.player(), 0755);
         make_socket(home / "salvare.in");
         Place::own(home / "salvare.in", &p.player());
         return home;
     },
     Who::player, Play::deal_then_escape, 1,
     "Talvenorix: salvare.in nu poate fi citit (nu este un fisier obisnuit)\n"
     "Talvenorix: jocul nu a putut fi salvat in salvare.in (nu este un fisier obisnuit)\n",
     [](const Place&, const fs::path& home) { EXPECT_TRUE(fs::is_socket(home / "salvare.in")); }},
};

TEST_F(SharedFolders, EachCauseIsNamedAsItIs) { play_cases(accounts_, dir_.path(), cause_cases); }

// A disk mounted read-only, as the save's calls meet it: the player's game
// says so, not that she may not write the file.
TEST_F(SharedFolders, AReadOnlyDiskIsNamed) {
    const fs::path home = dir_.path() / "player-home";
    fs::create_directory(home);
    write_library(home);
    write_file(home / "salvare.in", short_form);
    for (const fs::path& path : {home, home / "salvare.in"}) {
        ASSERT_EQ(lchown(path.c_str(), accounts_.player().uid, accounts_.player().gid), 0);
    }
    const file_ops::FileOps real = file_ops::system_file_ops();
    file_ops::FileOps read_only;
    read_only.faccessat = [](int, const char*, int how, int) {
        errno = (how & W_OK) != 0 ? EROFS : 0;
        return errno != 0 ? -1 : 0;
    };
    read_only.open = [real](int dir, const char* name, int flags, mode_t mode) {
        if ((flags & (O_CREAT | O_WRONLY | O_RDWR)) != 0) {
            errno = EROFS;
            return -1;
        }
        return real.open(dir, name, flags, mode);
    };
    file_ops::set_file_ops(read_only);  // the game's child process inherits it
    ChildGame game;
    game.folder = home;
    game.as = &accounts_.player();
    const ChildEnd end = run_child(game);
    file_ops::set_file_ops({});
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.err, "Talvenorix: jocul nu a putut fi salvat in salvare.in (discul este doar pentru citire)\n");
    EXPECT_EQ(read_file(home / "salvare.in"), short_form);
}

// Another account puts its link at a file's name in a shared folder just
// after the walk looked at it: the read and the save's check each name that
// account's link, as the walk would, not a loop of links or a strange file.
TEST_F(SharedFolders, AFileSwappedForAnotherAccountsLinkAfterTheWalkIsNamed) {
    const Place p{dir_.path(), accounts_};
    const fs::path shared = p.folder("shared", nullptr, 02775);
    p.file(shared / "salvare.in", short_form, &p.player(), 0664);
    p.link(shared / "planted", "/etc/hostname", &p.other());
    struct Use {
        const char* name;
        std::function<int(path_walk::Place)> error_of;
    };
    const std::vector<Use> uses = {
        {"usor.in",
         [](path_walk::Place place) {
             int error = 0;
             if (std::FILE* file = regular_file::open_for_reading_at(place.folder.get(), place.name, error)) {
                 std::fclose(file);
             }
             return error;
         }},
        {"salvare.in",
         [](path_walk::Place place) {
             atomic_write::Target target;
             atomic_write::Failure failure;
             atomic_write::check_target(std::move(place), target, failure);
             return failure.error;
         }},
    };
    const file_ops::FileOps real = file_ops::system_file_ops();
    for (const Use& use : uses) {
        const fs::path file = shared / use.name, planted = shared / "planted";
        bool swapped = false;
        file_ops::FileOps swapping;
        swapping.fstatat = [&](int dir, const char* name, struct stat* info, int flags) {
            const int result = real.fstatat(dir, name, info, flags);
            if (use.name == std::string(name) && !swapped) {
                swapped = true;
                EXPECT_EQ(renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, planted.c_str(), RENAME_EXCHANGE), 0);
            }
            return result;
        };
        file_ops::set_file_ops(swapping);
        path_walk::Place place;
        path_walk::Failure failure;
        const bool reached = path_walk::reach(AT_FDCWD, "", file.string(), use.name, place, failure);
        const int error = reached ? use.error_of(std::move(place)) : failure.error;
        file_ops::set_file_ops({});
        EXPECT_TRUE(reached) << use.name;
        EXPECT_EQ(error, regular_file::foreign_link) << use.name << ": " << regular_file::problem(error);
        ASSERT_EQ(renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, planted.c_str(), RENAME_EXCHANGE), 0);
    }
}

// Another account swaps its folder on the way for its link while the walk
// looks at it: the walk says it found that account's link.
TEST_F(SharedFolders, AFolderSwappedForAnotherAccountsLinkIsNamed) {
    const Place p{dir_.path(), accounts_};
    const fs::path c2 = p.folder("c2", &p.other(), 0755);
    fs::create_directory(c2 / "d");
    p.folder("victim", nullptr, 0755);
    p.link(c2 / "d-link", p.base / "victim", &p.other());
    const fs::path d = c2 / "d", d_link = c2 / "d-link";
    // Exchanged at each of the walk's first two looks at "d": a link at the
    // first, a folder again at the second, as a swap in a loop may give.
    int swaps = 0;
    const file_ops::FileOps real = file_ops::system_file_ops();
    file_ops::FileOps swapping;
    swapping.open = [&](int dir, const char* name, int flags, mode_t mode) {
        if (std::string(name) == "d" && swaps < 2) {
            ++swaps;
            EXPECT_EQ(renameat2(AT_FDCWD, d.c_str(), AT_FDCWD, d_link.c_str(), RENAME_EXCHANGE), 0);
        }
        return real.open(dir, name, flags, mode);
    };
    file_ops::set_file_ops(swapping);
    path_walk::Place place;
    path_walk::Failure failure;
    const std::string path = (d / "salvare.in").string();
    const bool reached = path_walk::reach(AT_FDCWD, "", path, path, place, failure);
    file_ops::set_file_ops({});
    EXPECT_FALSE(reached);
    EXPECT_EQ(failure.error, regular_file::foreign_folder_link)
        << regular_file::problem(failure.error, failure.folder);
    EXPECT_EQ(failure.folder, d.string());
}

}  // namespace
}  // namespace shell_test
