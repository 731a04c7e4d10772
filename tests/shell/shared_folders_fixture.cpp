// The runner of the shared-folder cases.
#include "shared_folders_fixture.h"

namespace shell_test {

const std::string short_form = "0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n";

Info info(const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return {};
    return {true, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
}

bool holds_board(const fs::path& path) {
    const std::string text = read_file(path);
    return text.rfind("1\n", 0) == 0 && text.size() > 700;
}

void expect_no_temporaries(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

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

}  // namespace shell_test
