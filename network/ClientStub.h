#pragma once

#include "network/NetworkAgent.h"

#include <netinet/in.h>

namespace korvum {

class Buffer;

// The server's record of one client: its address and port, and the server's socket
// through which it is answered (not owned). An entry only goes from inactive to active,
// and its address is complete before it is marked active.
class ClientStub : public NetworkAgent {
    KORVUM_CLASS_NAME(ClientStub)

    ClientStub();
    ClientStub(const ClientStub& other);
    // Takes other's socket and address, then its activity, last.
    ClientStub& operator=(const ClientStub& other);
    ~ClientStub() override = default;

    void dump() const override;

    // Whether the two addresses are equal byte for byte.
    bool operator==(const ClientStub& other) const;

    // Sends b to the client; false when the entry is inactive.
    bool write(const Buffer& b) const;

    void linkSocket(Socket* serverSocket) { socket = serverSocket; }

    sockaddr_in address{};
};

} // namespace korvum
