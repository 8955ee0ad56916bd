#pragma once

#include "foundation/Log.h"
#include "network/Buffer.h"
#include "network/ClientStub.h"
#include "network/HandledRequests.h"
#include "network/NetworkAgent.h"
#include "network/QueueSafe.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace korvum {

// The server agent: bound to a port, it keeps a table of the clients it has heard from.
// Its reading thread acknowledges every kind-0 request at once and queues its payload for
// the main thread, once per request number: a request sent again is acknowledged again but
// not queued twice. Kind-1 messages from clients are only logged; one numbered 0 tells that
// the client started numbering again. When the table is full, a newcomer takes the entry of
// a client from which nothing has arrived for the silence limit; a live client keeps its
// entry. Every answer leaves from the local address its client sends to.
class Server : public NetworkAgent {
    KORVUM_CLASS_NAME(Server)

    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration defaultSilenceLimit = std::chrono::milliseconds(2500);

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
    // Finds stub among the active entries, or puts it into the first inactive one, or into
    // the entry of a client silent for longer than the silence limit. Reading thread only.
    bool checkAddClient(ClientStub& stub, int& index);
    void setSilenceLimit(Clock::duration limit) { silenceLimit = limit; }

    bool hasRequest() const;
    // The oldest queued payload, or null; the caller owns and destroys it.
    Buffer* feedRequest();

    bool sendMessage(const Buffer& b, int i);
    bool sendMessageNACK(Buffer& b, int i);
    bool broadcastMessage(const Buffer& b);
    bool broadcastMessageNACK(Buffer& b);

    int getClientCount() const { return clientCount; }
    // Entry i as the reading thread last wrote it; its address may change when a newcomer
    // takes the entry, so read it through clientAddress while the server reads.
    const ClientStub& getClient(int i) const { return clients[i]; }
    SocketAddress clientAddress(int i) const;

    static void threadRead(Server* server);

private:
    // What the reading thread alone knows of an entry.
    struct Hearing {
        Clock::time_point lastHeard;
        HandledRequests handled;
    };

    bool isEntry(int i) const { return i >= 0 && i < clientCount; }
    bool isRegistered(const ClientStub& stub) const;
    void acknowledge(unsigned long long number, int clientIndex);
    void fillEntry(int i, const ClientStub& stub, Clock::time_point now);
    // Handles a datagram's header from entry clientIndex; true when its payload is to be queued.
    bool takeHeader(short kind, unsigned long long number, int clientIndex);

    QueueSafe<std::unique_ptr<Buffer>> requests;
    int clientCount;
    std::vector<ClientStub> clients;
    std::vector<Hearing> hearings;
    Clock::duration silenceLimit = defaultSilenceLimit;
    // Guards the addresses in clients: the reading thread replaces them, both threads send.
    mutable std::mutex clientsMutex;
    // The lines of datagrams from senders the table has no room for.
    struct StrangerLines {
        LogLimit sender;
        LogLimit inconsistent;
        LogLimit otherAddress;
        LogLimit refused;
        LogLimit kind;
        LogLimit number;
    };
    StrangerLines strangerLines;
};

} // namespace korvum
