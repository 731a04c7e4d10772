// Starting the game and its peers alike (see peer_programs.h).
#include "peer_programs.h"

#include <signal.h>

#include <chrono>

namespace perf {

using namespace std::chrono_literals;

Homes::Homes(std::size_t programs, const std::filesystem::path& data) {
    for (std::size_t k = 0; k < programs; ++k) folders_.push_back(std::make_unique<PlayFolder>(data));
}

SessionBus::SessionBus() {
    xtest::Spawn spawn;
    spawn.args = {"dbus-daemon", "--session", "--nofork", "--print-address=1"};
    daemon_ = std::make_unique<xtest::Process>(spawn);
    if (const auto line = daemon_->line(10s)) address_ = *line;
}

std::unique_ptr<xtest::Process> start(const Program& p, const std::filesystem::path& home,
                                      std::vector<std::string> env, const SessionBus& bus, bool on_wayland) {
    xtest::Spawn spawn;
    spawn.args = {p.executable.string()};
    spawn.env = xtest::changed(std::move(env), {"HOME=" + home.string(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
                                                std::string("GDK_BACKEND=") + (on_wayland ? "wayland" : "x11"),
                                                "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"});
    spawn.cwd = home.string();
    spawn.quiet = true;
    auto process = std::make_unique<xtest::Process>(spawn);
    process->close_input();
    return process;
}

void stop(xtest::Process& process) {
    process.kill_now(SIGTERM);
    if (!process.exit_code(3s)) process.kill_now(SIGKILL);
}

}  // namespace perf
