// The tests' headless sway (see sway.h).
#include "support/sway.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/accounts.h"

namespace xtest {
namespace {

using namespace std::chrono_literals;

// The shell takes the command as it stands, so quoting is the caller's work. Only exit status 0
// counts as success: a tool the shell cannot find (status 127) reads as false, like a command that
// failed.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A P6 picture as grim writes it.
std::optional<Image> read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    // Extraction stops right after the depth, so the single whitespace byte that ends the header
    // is still in the stream. Left there, it would be taken for the first red byte and shift every
    // channel by one.
    in.get();
    if (!in || magic != "P6" || depth != 255 || width <= 0 || height <= 0) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<unsigned char> bytes(image.pixels.size() * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    // Packs each pixel as 0xRRGGBB: the bytes 12, 34 and 56 (hex) become 0x123456.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return image;
}

// Sway draws in POSIX shared memory, files in /dev/shm: where /dev has no
// tmpfs of its own there (a chroot that binds only /dev), it is root's
// alone and an account's sway has nothing to draw in.
bool shared_memory_for(bool account) {
    struct stat folder {};
    if (stat("/dev/shm", &folder) != 0 || !S_ISDIR(folder.st_mode)) return false;
    if (account) return (folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_IXOTH) != 0;
    return access("/dev/shm", W_OK | X_OK) == 0;
}

}  // namespace

Sway::Sway(int width, int height, double scale) {
    char folder[] = "/tmp/talvenorix-sway-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        trouble_ = "no temporary folder";
        return;
    }
    runtime_ = folder;
    std::ofstream(runtime_ + "/config") << "xwayland disable\n"
                                        << "output HEADLESS-1 mode " << width << "x" << height << " scale " << scale
                                        << "\n"
                                        << "default_border none\n"
                                        // The arrow out of the pictures once it rests.
                                        << "seat * hide_cursor 100\n"
                                        << "input type:keyboard {\n  repeat_delay 200\n  repeat_rate 20\n}\n";
    if (!shared_memory_for(geteuid() == 0)) {
        trouble_ = "sway cannot draw: /dev/shm, where it allocates its buffers, is not writable by " +
                   std::string(geteuid() == 0 ? "the account it runs as" : "you") +
                   " (a chroot without a tmpfs there? mount -t tmpfs -o mode=1777 tmpfs /dev/shm)";
        return;
    }
    std::vector<std::string> args = {"sway", "-c", runtime_ + "/config"};
    if (geteuid() == 0) {
        account_ = "tlvwl" + std::to_string(getpid());
        if (!add_account(account_)) {
            trouble_ = "useradd could not make the account sway runs as";
            account_.clear();
            return;
        }
        const passwd* entry = getpwnam(account_.c_str());
        if (entry == nullptr || chown(folder, entry->pw_uid, entry->pw_gid) != 0 ||
            chown((runtime_ + "/config").c_str(), entry->pw_uid, entry->pw_gid) != 0) {
            trouble_ = "the runtime folder could not be given to " + account_;
            return;
        }
        args.insert(args.begin(), {"setpriv", "--reuid=" + account_, "--regid=" + account_, "--clear-groups", "--"});
    }
    chmod(folder, 0700);
    // Its log in the runtime folder: a pipe no one reads would stop it.
    args.insert(args.begin(), {"sh", "-c", "exec \"$@\" >\"$0/sway.log\" 2>&1", runtime_});
    Spawn spawn;
    spawn.args = args;
    spawn.env = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "HOME=" + runtime_, "XDG_RUNTIME_DIR=" + runtime_,
                 "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
    spawn.cwd = runtime_;
    sway_ = std::make_unique<Process>(spawn);
    if (!sway_->started()) {
        trouble_ = "sway did not start";
        return;
    }
    // Its sockets, then an answer on the IPC one.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        if (!sway_->running()) break;
        std::string wayland, ipc;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
            const std::string name = entry.path().filename();
            if (!entry.is_socket()) continue;
            if (name.rfind("wayland-", 0) == 0) wayland = name;
            if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path();
        }
        if (!wayland.empty() && !ipc.empty()) {
            ipc_ = ipc;
            socket_ = wayland;
            if (msg("nop")) return;
            socket_.clear();
        }
        std::this_thread::sleep_for(20ms);
    }
    trouble_ = "sway did not take clients; " + log_end();
}

Sway::~Sway() {
    // Sway ends before its account and folder go, since it runs as the one and writes in the
    // other. SIGTERM has five seconds to work before SIGKILL.
    if (sway_) {
        if (sway_->running()) sway_->kill_now(SIGTERM);
        if (!sway_->exit_code(5s)) sway_->kill_now(SIGKILL);
        sway_->exit_code(5s);
    }
    if (!account_.empty()) remove_account(account_);
    if (!runtime_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

std::vector<std::string> Sway::env() const {
    std::vector<std::string> env = environment("");
    env = changed(env, {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_, "SWAYSOCK=" + ipc_});
    return env;
}

// The command stands between single quotes, so it may hold spaces and double quotes but no single
// quote.
bool Sway::msg(const std::string& command) const {
    return run("SWAYSOCK='" + ipc_ + "' swaymsg '" + command + "'");
}

std::optional<Image> Sway::grab() const {
    const std::string path = runtime_ + "/grab.ppm";
    // Each grab overwrites the same file, so grim's status is checked before reading: after a
    // failure the picture there could be an earlier one.
    if (!run("XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY='" + socket_ + "' grim -t ppm '" + path + "'"))
        return std::nullopt;
    return read_ppm(path);
}

// The socket's name stays set, so ok() remains true after this.
void Sway::kill() {
    if (sway_ && sway_->running()) sway_->kill_now(SIGKILL);
    if (sway_) sway_->exit_code(5s);
}

std::string Sway::log_end() const {
    const std::string kept = runtime_ + ".log";
    std::error_code ignored;
    std::filesystem::copy_file(runtime_ + "/sway.log", kept, std::filesystem::copy_options::overwrite_existing,
                               ignored);
    std::ifstream log(kept);
    std::vector<std::string> lines;
    std::string no_buffer;  // a buffer sway could not have: it draws nothing
    for (std::string line; std::getline(log, line);) {
        if (no_buffer.empty() && line.find("allocate") != std::string::npos) no_buffer = line;
        lines.push_back(line);
    }
    std::string text = no_buffer.empty() ? "" : "sway could not draw (" + no_buffer + "); ";
    if (const std::optional<int> code = sway_ ? sway_->exit_code(0ms) : std::nullopt)
        text += "sway ended with code " + std::to_string(*code) +
                (*code == 128 + SIGBUS ? " (SIGBUS: no room left in /dev/shm?)" : "") + "; ";
    text += "sway's log " + kept + (lines.empty() ? " is empty or missing" : " ends with:");
    constexpr std::size_t shown = 20;
    for (std::size_t i = lines.size() > shown ? lines.size() - shown : 0; i < lines.size(); ++i)
        text += "\n  " + lines[i];
    return text;
}

SwayInput::SwayInput(const Sway& sway, const std::string& program) {
    Spawn spawn;
    spawn.args = {program};
    spawn.env = sway.env();
    process_ = std::make_unique<Process>(spawn);
    ready_ = process_->started() && process_->line(10s) == "ready";
}

// Each command is paired with one answer line, read before the next is sent; the helper's
// "unknown" reply gives false.
bool SwayInput::send(const std::string& command) {
    return process_->write_input(command + "\n") && process_->line(10s) == "ok";
}

}  // namespace xtest
