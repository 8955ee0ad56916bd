#pragma once

#include "network/Buffer.h"
#include "network/BufferFreshSafe.h"
#include "network/NetworkAgent.h"

#include <netinet/in.h>

#include <string>

namespace korvum {

// The client agent: sends to one server. Its reading thread keeps the newest kind-1
// message in a mailbox for the main thread and logs acknowledgements. Datagrams from any
// address or port other than the resolved server's are dropped.
class Client : public NetworkAgent {
    KORVUM_CLASS_NAME(Client)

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
    bool writeServerACK(Buffer& b);

    // One blocking receive on the main thread.
    bool readServer(Buffer& b);
    // The newest unread server message; false when there is none.
    bool readLastServer(Buffer& b);
    bool readLastServer(Buffer& b, unsigned long long& number);

    bool manageMessageNACK(const Buffer& b, const unsigned long long& number);
    void manageACK(const unsigned long long& number);

    static void threadRead(Client* client);

private:
    bool isFromServer(const sockaddr_in& sender) const;
    void acknowledge(unsigned long long number);

    BufferFreshSafe lastServerMessage;
};

} // namespace korvum
