#pragma once

#include "foundation/Log.h"
#include "foundation/Object.h"
#include "network/SocketAddress.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace korvum {

class Buffer;
class ClientStub;

// A UDP/IPv4 socket over the system's sockets. A client socket sends to the peer named by `host` and `port`;
// a server socket is bound to `port` on every local address and learns, for each datagram,
// the local address it was sent to, so that a reply can leave from that same address. One
// thread may block in a receive while another sends; nothing here takes a lock.
class Socket : public Object {
    KORVUM_CLASS_NAME(Socket)

    Socket();
    // The handle is owned: a copy would close it twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() override;

    void dump() const override;

    // Client side: creates the socket and resolves `host` into `address` (the first address
    // found); every address the name resolves to is kept.
    bool connectTo();
    // Server side: creates the socket and binds it to `port` on every local address.
    bool openConnections();

    // Each receive waits for one datagram and puts it at the start of b, and logs its sender
    // unless told not to (the caller then logs it, knowing who the sender is). A datagram
    // longer than b is dropped with a warning (at most one a second) and reported as
    // received with length 0.
    bool receive(Buffer& b) const;
    // The same, also giving the sender's address.
    bool receive(Buffer& b, SocketAddress& sender, bool logSender = true) const;
    // The same, storing the sender's address in from and, on a server socket, the local
    // address the datagram was sent to in from.localAddress.
    bool receiveFrom(ClientStub& from, Buffer& b, bool logSender = true) const;

    // The labels of the sender lines, and an address as those lines give it ("A Port: P").
    static constexpr const char* senderLabel = "sender: ";
    static constexpr const char* clientLabel = "client: ";
    static std::string describe(const SocketAddress& address);

    bool send(const Buffer& b) const;
    bool sendTo(const SocketAddress& to, const Buffer& b) const;
    // The same, leaving from the local address from (any address the routing picks when it
    // is SocketAddress::anyHost).
    bool sendTo(const SocketAddress& to, const Buffer& b, std::uint32_t from) const;

    // Wakes every thread blocked in a receive on this socket; from then on every receive
    // fails at once. Closing alone would leave a blocked recvfrom() waiting, so the agents
    // wake their reading thread, wait for it, and only then close.
    void wake();
    // Wakes any receiver and closes the socket.
    bool end();

    bool isOpen() const { return handle >= 0; }
    // The local port the system gave the socket (host byte order), or 0 when it has none.
    int getLocalPort() const;
    const SocketAddress& getAddress() const { return address; }
    // Every address `host` resolved to, the one in `address` first.
    const std::vector<std::uint32_t>& getResolvedAddresses() const { return resolved; }

    bool operator==(const Socket& other) const { return handle == other.handle; }

    int port = 8888;
    std::string host;

private:
    bool createHandle();
    bool receiveDatagram(Buffer& b, SocketAddress& sender, std::uint32_t& local, const char* failureText,
                         bool withErrorNumber, const char* label) const;

    int handle = -1;
    SocketAddress address;
    std::vector<std::uint32_t> resolved;
    std::atomic<bool> woken{false};
    mutable LogLimit oversizeLimit;
};

} // namespace korvum
