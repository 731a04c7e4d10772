// What a Wayland client asked of its compositor, read from the log that
// WAYLAND_DEBUG=client writes: whether every configure its window acked
// was followed by a commit of that window, and each wl_buffer it made,
// with its size and whether it was ever attached to a surface.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ProtocolLog {
    struct Buffer {
        int width = 0, height = 0;
        bool shown = false;      // attached to a surface
        bool destroyed = false;  // let go
    };
    std::vector<Buffer> buffers;  // in the order made
    int acks = 0;                 // configures of the window acked
    int unanswered = 0;           // of them, acked after its last commit
};

// The log at `path` as far as it is written; empty where there is none.
ProtocolLog read_protocol_log(const std::string& path);

}  // namespace e2e
