#pragma once

#include "network/NetworkAgent.h"

#include <netinet/in.h>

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

    // Whether the two addresses are equal byte for byte; logs when the activities or the
    // addresses differ.
    bool operator==(const ClientStub& other) const;
    // The same, each of the two lines written through its limit.
    bool matches(const ClientStub& other, LogLimit& inconsistent, LogLimit& otherAddress) const;
    // The same comparison, without a line.
    bool hasAddressOf(const ClientStub& other) const;

    // Sends b to the client from localAddress; false when the entry is inactive.
    bool write(const Buffer& b) const;

    void linkSocket(Socket* serverSocket) { socket = serverSocket; }

    sockaddr_in address{};
    // INADDR_ANY when unknown: the routing then picks the source address.
    in_addr localAddress{htonl(INADDR_ANY)};
};

} // namespace korvum
