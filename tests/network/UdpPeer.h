#pragma once

// A bare UDP socket on 127.0.0.1 for tests that play a hostile or a hand-made peer: it sends
// any bytes to a loopback port and receives with a time limit.

#include "tests/support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class UdpPeer {
public:
    UdpPeer() {
        handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Room for the replies that arrive while the test is busy sending.
        const int size = 4 << 20;
        ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    ~UdpPeer() { ::close(handle); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool isOpen() const { return handle >= 0; }

    int localPort() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    // True when the whole datagram was handed to the system.
    bool sendTo(int port, const void* bytes, std::size_t count) const {
        const sockaddr_in address = loopback(port);
        return ::sendto(handle, bytes, count, 0, reinterpret_cast<const sockaddr*>(&address),
                        sizeof address) == static_cast<ssize_t>(count);
    }
    bool sendTo(int port, const std::vector<std::uint8_t>& bytes) const {
        return sendTo(port, bytes.data(), bytes.size());
    }

    struct Datagram {
        std::vector<std::uint8_t> bytes;
        int fromPort = 0;
    };

    // The next datagram, or none within the time.
    std::optional<Datagram> receive(std::chrono::milliseconds timeout) const {
        pollfd readable{handle, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(timeout.count())) <= 0) {
            return std::nullopt;
        }
        Datagram datagram;
        datagram.bytes.resize(65536);
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t count = ::recvfrom(handle, datagram.bytes.data(), datagram.bytes.size(), 0,
                                         reinterpret_cast<sockaddr*>(&sender), &length);
        if (count < 0) {
            return std::nullopt;
        }
        datagram.bytes.resize(static_cast<std::size_t>(count));
        datagram.fromPort = ntohs(sender.sin_port);
        return datagram;
    }

private:
    static sockaddr_in loopback(int port) { return loopbackAddress(port); }

    int handle = -1;
};
