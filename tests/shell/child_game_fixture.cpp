// The game in a child process, as another account where asked.
#include "child_game_fixture.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "game_fixture.h"
#include "console/console.h"
#include "graphics/display.h"
#include "graphics/headless/headless.h"
#include "support/accounts.h"
#include "graphics/quit_signals.h"
#include "shell/game.h"
#include "state/state.h"

namespace shell_test {

namespace {

// Runs the game in a forked child so that tests can see its exit code and error output, and can
// play it under another account. Accounts creates two temporary users and removes them again;
// ChildRun forks, and the child changes folder and user, queues its input and ends with the result
// of run_game. Standard error lines travel through a pipe that finish() reads to the end before it
// collects the exit status. The work on accounts needs root.
bool make_account(const std::string& name, Account& account) {
    if (!xtest::add_account(name)) return false;
    const passwd* entry = getpwnam(name.c_str());
    if (entry == nullptr) return false;
    account = {name, entry->pw_uid, entry->pw_gid};
    return true;
}

// The display the game meets in its closing steps once the X server has
// gone: the window's close ends in the back end's loss handler.
class LosingDisplay : public gfx::Display {
public:
    explicit LosingDisplay(gfx::Display* inner) : inner_(inner) {}
    gfx::Size screen_size() override { return inner_->screen_size(); }
    gfx::PixelBuffer open(int width, int height, const char* title) override {
        return inner_->open(width, height, title);
    }
    gfx::Scale scale() override { return inner_->scale(); }
    void close() override { gfx::record_ending(gfx::Ending::display_lost); }
    void present(const gfx::Rect* rects, int count) override { inner_->present(rects, count); }
    void pump(gfx::InputState& input, bool wait) override { inner_->pump(input, wait); }
    bool input_pending(const gfx::InputState& input) override { return inner_->input_pending(input); }
    void sleep_ms(int milliseconds) override { inner_->sleep_ms(milliseconds); }

private:
    gfx::Display* inner_;
};

// Each path ends in _exit, so the child never returns into the test runner it was forked from and
// does not run its exit handlers or flush its copied buffers. Codes 120 and 121 tell a failed
// set-up step apart by number.
[[noreturn]] void play_in_child(const ChildGame& game, int err) {
    if (chdir(game.folder.c_str()) != 0) _exit(120);
    // Groups go first and the user last: once setuid has given up root, the process may no longer
    // change its groups. Without an account to switch to, the child stays the current user.
    if (game.as != nullptr &&
        (setgroups(0, nullptr) != 0 || setgid(game.as->gid) != 0 || setuid(game.as->uid) != 0)) {
        _exit(121);
    }
    // A fixed mask makes the modes of files the game creates independent of the runner's own
    // setting.
    umask(022);
    reset_game_state();
    // The name "Ana", and standard error into the pipe, written at once: a
    // lost display ends the process without any unwinding.
    std::string_view input = "Ana\n";
    // The hook below keeps references to input and next. That holds because this function never
    // returns, so both live as long as the child.
    std::size_t next = 0;
    console::set_hooks({
        [&] { return next < input.size() ? static_cast<unsigned char>(input[next++]) : console::end_of_input; },
        [](std::string_view) {},
        [] {},
        [] { return std::string("ANSI_X3.4-1968"); },
        [err](std::string_view line) { [[maybe_unused]] ssize_t ignored = ::write(err, line.data(), line.size()); },
    });
    headless::Options options;
    options.open_window = false;
    headless::Session s(screen_width, screen_height, options);
    // Built after the session, so that it wraps the display in use at this point.
    LosingDisplay losing(gfx::current_display());
    if (game.display_lost_at_close) gfx::use_display(&losing);
    if (game.play == Play::deal_then_escape) {
        // Three clicks lead from the title through "new game" to level 1, each at the middle of
        // its label.
        for (const Label& label : {title_start(), choice_new(), level_button(1)}) {
            const Point p = centre(label);
            s.click(p.x, p.y);
        }
        // Runs inside the child, so changes it makes to variables are not seen by the parent.
        if (game.at_board) s.check(game.at_board);
    }
    // ESC is queued last in both modes: after a deal it comes at the board, otherwise it is the
    // first input on the title screen.
    s.key(27);
    _exit(run_game());
}

}  // namespace

// Failure is reported through error instead of an exception, so the caller has to look at it. The
// process id in the names keeps test runs going on at the same time apart.
Accounts::Accounts() {
    if (geteuid() != 0) {
        error = "only root can make the throw-away accounts these tests run as";
        return;
    }
    const std::string tag = std::to_string(getpid());
    if (!make_account("tvx-p" + tag, player_) || !make_account("tvx-o" + tag, other_)) {
        error = "useradd could not make the throw-away accounts";
    }
}

Accounts::~Accounts() {
    for (const Account* account : {&player_, &other_}) {
        // An empty name means the account was never filled in, as after the early return for a
        // user other than root. If only the second account failed, the first is still removed.
        if (!account->name.empty()) xtest::remove_account(account->name);
    }
}

ChildRun::ChildRun(const ChildGame& game) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipe_ends[0]);
        play_in_child(game, pipe_ends[1]);
    }
    // The parent must drop its copy of the write end; otherwise read() in finish() would never see
    // the end of the stream.
    close(pipe_ends[1]);
    err_ = pipe_ends[0];
}

// Covers a child that finish() has not collected: it is killed and then waited for, so no zombie
// process remains.
ChildRun::~ChildRun() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
}

ChildEnd ChildRun::finish() {
    ChildEnd end;
    char buffer[4096];
    // Drain the pipe before waiting: a child with more output than the pipe holds would block in
    // write, and waiting first would then never end. An interrupted read is tried again; other
    // errors stop the loop.
    for (ssize_t got; err_ >= 0 && (got = read(err_, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        end.err.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
        // A normal exit gives its own code. Death by a signal gives 128 plus the signal number, as
        // shells do: SIGKILL (9) becomes 137.
        end.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // The child is collected, and the system may hand out its id again, so the destructor must
        // not send a signal to it.
        pid_ = -1;
    }
    return end;
}

}  // namespace shell_test
