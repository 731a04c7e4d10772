// Xorg with the dummy driver, and xrandr on it (see xorg_server.h).
#include "xorg_server.h"

#include "x_display.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace xtest {
namespace {

using namespace std::chrono_literals;

// No input devices of its own (XTest's are enough), no hot-plugging, room
// in the driver's memory for two large monitors side by side.
constexpr const char* config = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4480 2160
  EndSubSection
EndSection
)";

int first_display() {
    const char* first = std::getenv("TALVENORIX_XORG_FIRST");
    const int n = first != nullptr ? std::atoi(first) : 0;
    return n > 0 ? n : 200;
}

}  // namespace

XorgServer::XorgServer() {
    char folder[] = "/tmp/talvenorix-xorg-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = folder;
    std::filesystem::create_directory(folder_ + "/xorg.conf.d");
    std::ofstream(folder_ + "/xorg.conf") << config;
    name_ = start_on_free_display(
        first_display(),
        [&](const std::string& display) {
            return std::vector<std::string>{"Xorg", display, "-displayfd", "3", "-config", folder_ + "/xorg.conf",
                                            "-configdir", folder_ + "/xorg.conf.d", "-noreset", "-nolisten", "tcp",
                                            "-novtswitch", "-logfile", folder_ + "/Xorg.log"};
        },
        server_, 15s);
    if (name_.empty()) why_ = "Xorg with the dummy driver did not start (its log: " + folder_ + "/Xorg.log)";
}

XorgServer::~XorgServer() {
    if (server_ && server_->started()) {
        server_->kill_now(SIGTERM);
        if (!server_->exit_code(5s)) server_->kill_now(SIGKILL);
    }
    server_.reset();
    // The log stays for a server that never started.
    if (!folder_.empty() && !name_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string XorgServer::xrandr(const std::vector<std::string>& args) const {
    Spawn spawn;
    spawn.args = {"xrandr"};
    spawn.args.insert(spawn.args.end(), args.begin(), args.end());
    spawn.env = environment(name_);
    Process run(spawn);
    const auto code = run.exit_code(10s);
    if (code && *code == 0) return {};
    std::string line = "xrandr";
    for (const std::string& arg : args) line += " " + arg;
    return line + ": " + (code ? "exit code " + std::to_string(*code) : "no end") + ": " + run.err();
}

std::string XorgServer::set_monitor(int index, const std::string& mode, int x, int y) const {
    // Offered twice is no fault: the answer to the second is ignored.
    xrandr({"--addmode", output(index), mode});
    const std::string failed =
        xrandr({"--output", output(index), "--mode", mode, "--pos", std::to_string(x) + "x" + std::to_string(y)});
    // The dummy driver tells clients that ask for the outputs as they are
    // known (SDL does) that a newly switched on one is connected only once
    // a client has had them probed, as a real server does on plugging in.
    return failed.empty() ? xrandr({"--query"}) : failed;
}

}  // namespace xtest
