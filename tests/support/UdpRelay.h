#pragma once

// A UDP relay on the loopback between one client and a server that drops the datagrams a
// test chooses. The client sends to the relay's port and takes the relay for its server;
// the server sees the relay's second socket as its client.

#include "tests/support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

class UdpRelay {
public:
    enum class Direction { ToServer, ToClient };
    // Called on the relay's thread for every datagram; true drops it.
    using Drop = std::function<bool(Direction, const std::vector<std::uint8_t>&)>;

    UdpRelay(int serverPort, Drop dropRule) : drop(std::move(dropRule)) {
        server = loopback(serverPort);
        front = boundSocket();
        back = boundSocket();
        running = front >= 0 && back >= 0;
        if (running) {
            relay = std::thread([this] { run(); });
        }
    }
    ~UdpRelay() {
        running = false;
        if (relay.joinable()) {
            relay.join();
        }
        ::close(front);
        ::close(back);
    }
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    bool isRunning() const { return running; }
    // Where the client sends.
    int port() const { return localPort(front); }
    int dropped(Direction d) const { return d == Direction::ToServer ? droppedToServer : droppedToClient; }

    // The kind and number of a datagram that ends with a message header (-1 without one).
    static short kindOf(const std::vector<std::uint8_t>& bytes) {
        if (bytes.size() < 10) {
            return -1;
        }
        return static_cast<short>(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8);
    }
    static unsigned long long numberOf(const std::vector<std::uint8_t>& bytes) {
        unsigned long long value = 0;
        for (std::size_t i = 0; i < 8 && bytes.size() >= 10; ++i) {
            value |= static_cast<unsigned long long>(bytes[bytes.size() - 10 + i]) << (8 * i);
        }
        return value;
    }

private:
    static sockaddr_in loopback(int port) { return loopbackAddress(port); }
    static int boundSocket() {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in any = loopback(0);
        if (s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            ::close(s);
            return -1;
        }
        return s;
    }
    static int localPort(int s) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    void run() {
        std::vector<std::uint8_t> bytes(65536);
        sockaddr_in client{};
        bool clientKnown = false;
        while (running) {
            pollfd wait[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
            if (::poll(wait, 2, 20) <= 0) {
                continue;
            }
            if (wait[0].revents & POLLIN) {
                socklen_t length = sizeof client;
                const ssize_t n = ::recvfrom(front, bytes.data(), bytes.size(), 0,
                                             reinterpret_cast<sockaddr*>(&client), &length);
                clientKnown = true;
                forward(Direction::ToServer, bytes, n, back, server);
            }
            if (wait[1].revents & POLLIN) {
                const ssize_t n = ::recv(back, bytes.data(), bytes.size(), 0);
                if (clientKnown) {
                    forward(Direction::ToClient, bytes, n, front, client);
                }
            }
        }
    }

    void forward(Direction direction, const std::vector<std::uint8_t>& bytes, ssize_t n, int through,
                 const sockaddr_in& to) {
        if (n < 0) {
            return;
        }
        const std::vector<std::uint8_t> datagram(bytes.begin(), bytes.begin() + n);
        if (drop && drop(direction, datagram)) {
            ++(direction == Direction::ToServer ? droppedToServer : droppedToClient);
            return;
        }
        ::sendto(through, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
    }

    Drop drop;
    sockaddr_in server{};
    int front = -1;
    int back = -1;
    std::atomic<bool> running{false};
    std::atomic<int> droppedToServer{0};
    std::atomic<int> droppedToClient{0};
    std::thread relay;
};
