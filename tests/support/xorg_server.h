// A real X server with monitors for one test: Xorg with its dummy video
// driver, whose outputs are switched on, sized and placed with xrandr as a
// laptop's screen and a monitor plugged in beside it. Stopped when this goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace xtest {

class XorgServer {
public:
    // Starts on the first free display from $TALVENORIX_XORG_FIRST (200 by
    // default), with its configuration in a folder of its own.
    XorgServer();
    ~XorgServer();
    XorgServer(const XorgServer&) = delete;
    XorgServer& operator=(const XorgServer&) = delete;

    // ":N", or empty when no server could be started (then why() says why).
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }

    // The dummy driver's outputs, "DUMMY0" to "DUMMY15"; the first is on.
    static std::string output(int index) { return "DUMMY" + std::to_string(index); }
    // Runs xrandr on this server with `args`; its errors when it fails,
    // else empty.
    std::string xrandr(const std::vector<std::string>& args) const;
    // Gives `output` the mode `mode` ("1280x800") at (x, y), offering the
    // mode to it first (a dummy output starts with none but the first's).
    std::string set_monitor(int output, const std::string& mode, int x, int y) const;

private:
    std::string folder_;
    std::unique_ptr<Process> server_;
    std::string name_;
    std::string why_;
};

}  // namespace xtest
