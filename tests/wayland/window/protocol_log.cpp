// The client's protocol log (see protocol_log.h). Its lines look like
//   [1287246.327]  -> wl_shm_pool@13.create_buffer(new id wl_buffer@14, 0, 1920, 1080, 7680, 1)
// for a request; an id is used again once its object is destroyed.
#include "protocol_log.h"

#include <fstream>
#include <map>
#include <regex>

namespace e2e {

ProtocolLog read_protocol_log(const std::string& path) {
    static const std::regex request(R"(-> (\w+)@(\d+)\.(\w+)\((.*)\)\s*$)");
    static const std::regex made_buffer(R"(new id wl_buffer@(\d+), -?\d+, (\d+), (\d+),)");
    static const std::regex window(R"(new id xdg_surface@(\d+), wl_surface@(\d+))");
    static const std::regex attached(R"(^wl_buffer@(\d+),)");
    ProtocolLog log;
    std::map<std::string, std::size_t> live;  // a wl_buffer's id: its place in log.buffers
    std::string xdg_surface, surface;        // the window's
    std::ifstream in(path);
    std::smatch m, arg;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, m, request)) continue;
        const std::string kind = m[1], id = m[2], name = m[3], args = m[4];
        if (name == "get_xdg_surface" && std::regex_search(args, arg, window) && xdg_surface.empty()) {
            xdg_surface = arg[1];
            surface = arg[2];
        } else if (kind == "xdg_surface" && id == xdg_surface && name == "ack_configure") {
            ++log.acks;
            ++log.unanswered;
        } else if (kind == "wl_surface" && id == surface && name == "commit") {
            log.unanswered = 0;
        } else if (name == "create_buffer" && std::regex_search(args, arg, made_buffer)) {
            live[arg[1]] = log.buffers.size();
            log.buffers.push_back({std::stoi(arg[2]), std::stoi(arg[3])});
        } else if (kind == "wl_surface" && name == "attach" && std::regex_search(args, arg, attached)) {
            if (const auto it = live.find(arg[1]); it != live.end()) log.buffers[it->second].shown = true;
        } else if (kind == "wl_buffer" && name == "destroy") {
            if (const auto it = live.find(id); it != live.end()) {
                log.buffers[it->second].destroyed = true;
                live.erase(it);
            }
        }
    }
    return log;
}

}  // namespace e2e
