// The byte-counting relay (see relay.h).
#include "relay.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace xtest {
namespace {

int tcp_socket() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (s >= 0) setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

std::mutex sockets_lock;

bool write_all(int to, const char* bytes, ssize_t size) {
    for (ssize_t done = 0; done < size;) {
        const ssize_t put = write(to, bytes + done, static_cast<std::size_t>(size - done));
        if (put <= 0) return false;
        done += put;
    }
    return true;
}

}  // namespace

Relay::Relay(const std::string& server, std::chrono::milliseconds delay) : delay_(delay) {
    server_port_ = 6000 + std::stoi(server.substr(server.rfind(':') + 1));
    // The first free display number from 300 on.
    for (int n = 300; n < 400 && name_.empty(); ++n) {
        listener_ = tcp_socket();
        const sockaddr_in address = loopback(6000 + n);
        if (listener_ >= 0 && bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener_, 8) == 0) {
            name_ = "127.0.0.1:" + std::to_string(n);
        } else if (listener_ >= 0) {
            ::close(listener_);
            listener_ = -1;
        }
    }
    if (!name_.empty()) acceptor_ = std::thread([this] { accept_loop(); });
}

Relay::~Relay() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard<std::mutex> hold(sockets_lock);
        for (int s : sockets_) shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : pumps_) t.join();
    for (int s : sockets_) ::close(s);
    if (listener_ >= 0) ::close(listener_);
}

std::uint64_t Relay::sent_once_quiet(std::chrono::milliseconds quiet) const {
    const auto look = std::chrono::milliseconds(50);
    std::uint64_t seen = sent_;
    for (auto still = std::chrono::milliseconds(0); still < quiet;) {
        std::this_thread::sleep_for(look);
        const std::uint64_t now = sent_;
        still = now == seen ? still + look : std::chrono::milliseconds(0);
        seen = now;
    }
    return seen;
}

void Relay::accept_loop() {
    while (!stop_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int to_server = tcp_socket();
        const sockaddr_in address = loopback(server_port_);
        if (to_server < 0 || connect(to_server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            if (to_server >= 0) ::close(to_server);
            continue;
        }
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard<std::mutex> hold(sockets_lock);
        sockets_.push_back(client);
        sockets_.push_back(to_server);
        pumps_.emplace_back([this, client, to_server] { pump(client, to_server, sent_); });
        pumps_.emplace_back([this, client, to_server] { pump(to_server, client, received_); });
    }
}

void Relay::pump(int from, int to, std::atomic<std::uint64_t>& count) {
    if (delay_.count() > 0) return pump_delayed(from, to, count);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got <= 0) break;
        count += static_cast<std::uint64_t>(got);
        if (!write_all(to, buffer.data(), got)) return;
    }
    shutdown(to, SHUT_WR);
}

// A line that holds each piece `delay_` from its arrival and lets the
// pieces behind it travel meanwhile, as a long cable does: a client that
// sends without waiting pays the delay once, one that waits for each reply
// pays it at every round trip.
void Relay::pump_delayed(int from, int to, std::atomic<std::uint64_t>& count) {
    struct Piece {
        std::chrono::steady_clock::time_point due;
        std::vector<char> bytes;
    };
    std::deque<Piece> line;
    std::mutex lock;
    std::condition_variable moved;
    bool ended = false;
    std::thread sender([&] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            moved.wait(hold, [&] { return ended || !line.empty(); });
            if (line.empty()) break;
            Piece piece = std::move(line.front());
            line.pop_front();
            hold.unlock();
            std::this_thread::sleep_until(piece.due);
            const bool ok = write_all(to, piece.bytes.data(), static_cast<ssize_t>(piece.bytes.size()));
            hold.lock();
            if (!ok) break;
        }
        shutdown(to, SHUT_WR);
    });
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got <= 0) break;
        count += static_cast<std::uint64_t>(got);
        std::lock_guard<std::mutex> hold(lock);
        line.push_back({std::chrono::steady_clock::now() + delay_, {buffer.begin(), buffer.begin() + got}});
        moved.notify_one();
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        ended = true;
        moved.notify_one();
    }
    sender.join();
}

}  // namespace xtest
