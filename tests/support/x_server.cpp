// Starting the tests' private X servers on display numbers no other server
// holds (see x_display.h).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>

#include "x_display.h"

namespace xtest {

std::string start_server(std::vector<std::string> args, std::unique_ptr<Process>& server,
                         std::chrono::milliseconds patience) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    Spawn spawn;
    spawn.args = std::move(args);
    spawn.env = environment("");
    spawn.quiet = true;
    spawn.fd3 = fds[1];
    server = std::make_unique<Process>(spawn);
    ::close(fds[1]);
    // The server writes its display number and a line feed once it takes
    // clients; it ends instead when it cannot start.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (server->started() && poll(&p, 1, static_cast<int>(patience.count())) > 0 && read(fds[0], &c, 1) == 1 &&
           c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

bool display_free(int n) {
    const std::string number = std::to_string(n);
    struct stat seen {};
    if (lstat(("/tmp/.X" + number + "-lock").c_str(), &seen) == 0 ||
        lstat(("/tmp/.X11-unix/X" + number).c_str(), &seen) == 0)
        return false;
    // The abstract socket is not in /tmp: a server whose files a private
    // /tmp hides still holds it. Free when we can take its name ourselves.
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + number;
    name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool free = bind(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(probe);
    return free;
}

std::string start_on_free_display(int first, const std::function<std::vector<std::string>(const std::string&)>& args,
                                  std::unique_ptr<Process>& server, std::chrono::milliseconds patience) {
    for (int n = first; n < first + 100; ++n) {
        if (!display_free(n)) continue;
        const std::string name = start_server(args(":" + std::to_string(n)), server, patience);
        if (!name.empty()) return name;
        server.reset();  // taken meanwhile by a server starting beside ours
    }
    return {};
}

XServer::XServer(int width, int height, int depth, Reach reach) {
    // From 100 on: the numbers below are the desktops' own, and Xorg's
    // test servers start at 200.
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    name_ = start_on_free_display(
        100,
        [&](const std::string& display) {
            std::vector<std::string> args{"Xvfb", display, "-displayfd", "3", "-screen", "0", size};
            if (reach == Reach::local) {
                args.insert(args.end(), {"-nolisten", "tcp"});
            } else {
                args.insert(args.end(), {"-listen", "tcp", "-nolisten", "unix", "-extension", "MIT-SHM"});
            }
            return args;
        },
        server_, 10s);
    if (reach == Reach::remote && !name_.empty()) name_ = "127.0.0.1" + name_;
}

XServer::~XServer() {
    if (!server_ || !server_->started()) return;
    server_->kill_now(SIGTERM);
    if (!server_->exit_code(3s)) server_->kill_now(SIGKILL);  // ~Process reaps it
}

}  // namespace xtest
