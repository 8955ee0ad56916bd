#pragma once

// A bare UDP socket on the loopback, standing in for the other side of a game: it sees the
// exact bytes a game sends and sends bytes of its own making.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gametest {

class UdpPeer {
public:
    UdpPeer() {
        handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length);
        boundPort = ntohs(local.sin_port);
    }
    ~UdpPeer() { ::close(handle); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    int port() const { return boundPort; }

    // The next datagram, waiting two seconds at most; false when none came. The sender
    // becomes the address that reply() sends to.
    bool receive(std::vector<std::uint8_t>& datagram, int timeoutMs = 2000) {
        pollfd wait{handle, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) != 1) {
            return false;
        }
        datagram.assign(65536, 0);
        socklen_t length = sizeof lastSender;
        const ssize_t received = ::recvfrom(handle, datagram.data(), datagram.size(), 0,
                                            reinterpret_cast<sockaddr*>(&lastSender), &length);
        if (received < 0) {
            return false;
        }
        datagram.resize(static_cast<std::size_t>(received));
        return true;
    }

    // Drops every datagram that has already arrived.
    void drain() {
        std::vector<std::uint8_t> ignored;
        while (receive(ignored, 50)) {
        }
    }

    bool sendTo(int toPort, const std::vector<std::uint8_t>& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(toPort));
        return ::sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                        sizeof to) == static_cast<ssize_t>(bytes.size());
    }

    bool reply(const std::vector<std::uint8_t>& bytes) const { return sendTo(lastSenderPort(), bytes); }

    // The port of the last datagram's sender.
    int lastSenderPort() const { return ntohs(lastSender.sin_port); }

private:
    int handle = -1;
    int boundPort = 0;
    sockaddr_in lastSender{};
};

// Little-endian readers and writers of the wire encoding.
inline float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline short shortAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<short>(static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8));
}

inline unsigned long long numberAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    unsigned long long value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The header of a message: its number (64 bits) and then its kind (16 bits).
inline void appendHeader(std::vector<std::uint8_t>& bytes, unsigned long long number, short kind) {
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    }
    bytes.push_back(static_cast<std::uint8_t>(kind & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((kind >> 8) & 0xff));
}

} // namespace gametest
