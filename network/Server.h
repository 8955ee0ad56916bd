#pragma once

#include "network/Buffer.h"
#include "network/ClientStub.h"
#include "network/NetworkAgent.h"
#include "network/QueueSafe.h"

#include <memory>
#include <vector>

namespace korvum {

// The server agent: bound to a port, it keeps a table of the clients it has heard from.
// Its reading thread acknowledges every kind-0 request at once and queues its payload for
// the main thread; kind-1 messages from clients are only logged.
class Server : public NetworkAgent {
    KORVUM_CLASS_NAME(Server)

    explicit Server(int clientCount);
    // Stops the reading thread; payloads still queued are freed.
    ~Server() override;

    void dump() const override;

    bool initConnection() override;
    void setBufferSize(unsigned long long n) override;

    bool initReadPoolClients();
    // Asks the reading thread to stop; endConnection() (or destruction) wakes and joins it.
    bool endReadPoolClients();

    // Receives one datagram and finds or registers its sender; clientIndex is -1 when the
    // table is full of other clients.
    bool receiveMessage(Buffer& b, int& clientIndex);
    // Finds stub among the active entries, or puts it into the first inactive one.
    bool checkAddClient(ClientStub& stub, int& index);

    bool hasRequest() const;
    // The oldest queued payload, or null; the caller owns and destroys it.
    Buffer* feedRequest();

    bool sendMessage(const Buffer& b, int i);
    bool sendMessageNACK(Buffer& b, int i);
    bool broadcastMessage(const Buffer& b);
    bool broadcastMessageNACK(Buffer& b);

    int getClientCount() const { return clientCount; }
    const ClientStub& getClient(int i) const { return clients[i]; }

    static void threadRead(Server* server);

private:
    bool isEntry(int i) const { return i >= 0 && i < clientCount; }
    void acknowledge(unsigned long long number, int clientIndex);

    QueueSafe<std::unique_ptr<Buffer>> requests;
    int clientCount;
    std::vector<ClientStub> clients;
};

} // namespace korvum
