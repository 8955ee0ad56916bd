#pragma once

#include "foundation/Log.h"
#include "network/Buffer.h"
#include "network/BufferFreshSafe.h"
#include "network/NetworkAgent.h"
#include "network/PendingRequests.h"

#include <atomic>
#include <chrono>
#include <string>

namespace korvum {

// The client agent: sends to one server. Its reading thread keeps the newest kind-1
// message in a mailbox for the main thread and logs acknowledgements. Datagrams are taken
// only from the server's port at an address the server's name resolved to; others are
// dropped. The mailbox takes a server's stream up again when its numbers went back (the
// server restarted, or a forged number ran ahead).
//
// maintainConnection(), called regularly by the main thread, keeps the registration alive
// by sending the connection message again (about once a second, more often while no state
// arrives) and sends again the requests whose acknowledgement is overdue.
class Client : public NetworkAgent {
    KORVUM_CLASS_NAME(Client)

    using Clock = std::chrono::steady_clock;
    // A mailbox refusing every state message for this long takes the stream up again.
    static constexpr Clock::duration restartAfter = std::chrono::milliseconds(500);
    static constexpr Clock::duration keepAliveInterval = std::chrono::seconds(1);
    // While no state has come for stateGap: the server may be new or have lost the entry.
    static constexpr Clock::duration waitingInterval = std::chrono::milliseconds(250);
    static constexpr Clock::duration stateGap = std::chrono::milliseconds(500);

    Client();
    // Stops the reading thread.
    ~Client() override;

    void dump() const override;

    void setBufferSize(unsigned long long n) override;
    void setServerAddress(const std::string& host);
    bool initConnection() override;

    // Sends the connection message, which gives the socket its local port and registers
    // the client at the server, and starts the reading thread.
    bool initReadPoolLastServer();
    // Asks the reading thread to stop; endConnection() (or destruction) wakes and joins it.
    bool endReadPoolLastServer();

    bool writeServer(const Buffer& b);
    bool writeServerNACK(Buffer& b);
    // Sends b as a request and keeps it until it is acknowledged, to send it again if need
    // be. A request with a topic supersedes the pending one with the same topic, which is
    // then not sent again.
    bool writeServerACK(Buffer& b);
    bool writeServerACK(Buffer& b, int topic);

    // Sends the connection message again when due, and the requests waiting too long for
    // their acknowledgement. Main thread.
    void maintainConnection();
    void maintainConnection(Clock::time_point now);

    // Whether a state message of the server has been taken, and how long ago the last one.
    bool hasServerState() const { return lastState.load() != noTime; }
    Clock::duration sinceServerState() const;
    // Requests sent and not acknowledged yet.
    std::size_t pendingRequests() const { return pending.size(); }

    // One blocking receive on the main thread.
    bool readServer(Buffer& b);
    // The newest unread server message; false when there is none.
    bool readLastServer(Buffer& b);
    bool readLastServer(Buffer& b, unsigned long long& number);

    bool manageMessageNACK(const Buffer& b, const unsigned long long& number);
    void manageACK(const unsigned long long& number);

    static void threadRead(Client* client);

private:
    static constexpr Clock::rep noTime = 0;
    static Clock::rep stamp(Clock::time_point t) { return t.time_since_epoch().count(); }

    bool isFromServer(const SocketAddress& sender) const;
    void acknowledge(unsigned long long number);
    void sendConnectionMessage(Clock::time_point now);

    BufferFreshSafe lastServerMessage;
    PendingRequests pending;
    // Steady-clock stamps written by the reading thread, read by the main thread.
    std::atomic<Clock::rep> lastState{noTime};
    std::atomic<Clock::rep> lastStateSeen{noTime};
    Clock::time_point lastConnectionMessage;
    LogLimit strangerSenderLines;
    LogLimit strangerDroppedLines;
};

} // namespace korvum
