// A relay on the loopback between X clients and an X server listening on
// TCP, as a remote display's connection would carry them: it counts the
// bytes the clients send and can hold each piece of the way back and forth
// for a while, as a distant server's round trips take (each piece held from
// its own arrival, the ones behind it travelling meanwhile).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace xtest {

class Relay {
public:
    // Relays to the server of TCP display `server` (":N" or "host:N"),
    // each way held `delay` (half the round trip).
    explicit Relay(const std::string& server, std::chrono::milliseconds delay = {});
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // "127.0.0.1:M", the display its clients name; empty when it could not
    // listen.
    const std::string& name() const { return name_; }
    // Bytes the clients have sent so far, and the server back.
    std::uint64_t sent() const { return sent_; }
    std::uint64_t received() const { return received_; }
    // What the clients have sent once they have sent nothing for `quiet`.
    std::uint64_t sent_once_quiet(std::chrono::milliseconds quiet) const;

private:
    void accept_loop();
    void pump(int from, int to, std::atomic<std::uint64_t>& count);
    void pump_delayed(int from, int to, std::atomic<std::uint64_t>& count);

    std::string name_;
    int listener_ = -1;
    int server_port_ = 0;
    std::chrono::milliseconds delay_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sent_{0}, received_{0};
    std::thread acceptor_;
    std::vector<std::thread> pumps_;
    std::vector<int> sockets_;
};

}  // namespace xtest
