// The real console: input bytes, flushed output, no clear into files, and
// the clear a terminal gets. (The locales: the name entry's tests.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "console/console.h"

namespace {

// Puts `fd` on a new descriptor for the test's life and restores it after.
class Redirect {
public:
    Redirect(int fd, int replacement) : fd_(fd), saved_(::dup(fd)) { ::dup2(replacement, fd); }
    ~Redirect() {
        ::dup2(saved_, fd_);
        ::close(saved_);
    }

private:
    int fd_, saved_;
};

TEST(Console, ReadsEveryByteThenTheEndOfInput) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const std::string bytes = std::string("A\xFF", 2) + '\0' + "\n";
    ASSERT_EQ(::write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(pipe_fds[1]);
    {
        Redirect input(0, pipe_fds[0]);
        EXPECT_EQ(console::read_byte(), 'A');
        EXPECT_EQ(console::read_byte(), 255);
        EXPECT_EQ(console::read_byte(), 0);
        EXPECT_EQ(console::read_byte(), '\n');
        EXPECT_EQ(console::read_byte(), console::end_of_input);
        EXPECT_EQ(console::read_byte(), console::end_of_input);
    }
    ::close(pipe_fds[0]);
}

TEST(Console, WritesAtOnceAndClearsNothingThatIsNotATerminal) {
    char path[] = "/tmp/talvenorix-console-XXXXXX";
    const int out = ::mkstemp(path);
    ASSERT_GE(out, 0);
    ::unlink(path);
    // What the file holds so far, read through the descriptor the test keeps.
    const auto written = [out] {
        char bytes[64];
        const ssize_t got = ::pread(out, bytes, sizeof bytes, 0);
        return std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
    };
    std::fflush(stdout);
    {
        Redirect output(1, out);
        console::write("Se incarca...");
        EXPECT_EQ(written(), "Se incarca...") << "written before anything else happens";
        console::clear();
        std::fflush(stdout);
    }
    EXPECT_EQ(written(), "Se incarca...");
    ::close(out);
}

TEST(Console, ClearOnATerminalKeepsTheScrollBack) {
    int terminal = -1, device = -1;
    ASSERT_EQ(::openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
    std::fflush(stdout);
    {
        Redirect output(1, device);
        console::clear();
    }
    ::close(device);
    char bytes[64];
    const ssize_t got = ::read(terminal, bytes, sizeof bytes);
    ::close(terminal);
    // Cursor home and erase the screen; no ESC [3J, which would wipe what
    // the player had above.
    EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "\x1b[H\x1b[2J");
}

}  // namespace
