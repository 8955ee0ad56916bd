#pragma once

#include "network/NetworkAgent.h"
#include "network/SocketAddress.h"

#include <cstdint>

namespace korvum {

class Buffer;
class LogLimit;

// The server's record of one client: its address and port, the server's own address that
// the client sends to (the answers leave from it), and the server's socket through which
// it is answered (not owned). An entry's address is complete before it is marked active.
class ClientStub : public NetworkAgent {
    KORVUM_CLASS_NAME(ClientStub)

    ClientStub();
    ClientStub(const ClientStub& other);
    // Takes other's socket and address, then its activity, last.
    ClientStub& operator=(const ClientStub& other);
    ~ClientStub() override = default;

    void dump() const override;

    // Whether the two addresses are equal; logs when the activities or the addresses differ.
    bool operator==(const ClientStub& other) const;
    // The same, each of the two lines written through its limit.
    bool matches(const ClientStub& other, LogLimit& inconsistent, LogLimit& otherAddress) const;

    // Sends b to the client from localAddress; false when the entry is inactive.
    bool write(const Buffer& b) const;

    void linkSocket(Socket* serverSocket) { socket = serverSocket; }

    SocketAddress address;
    // SocketAddress::anyHost when unknown: the routing then picks the source address.
    std::uint32_t localAddress = SocketAddress::anyHost;
};

} // namespace korvum
