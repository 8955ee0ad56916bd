#include "network/Server.h"

#include "foundation/Log.h"

#include <algorithm>

namespace korvum {

Server::Server(int clientCount)
    : clientCount(std::max(clientCount, 0)), clients(this->clientCount), hearings(this->clientCount) {}

Server::~Server() {
    stopReadingThread();
}

void Server::dump() const {
    NetworkAgent::dump();
    std::lock_guard<std::mutex> lock(clientsMutex);
    for (const ClientStub& client : clients) {
        client.dump();
    }
}

bool Server::initConnection() {
    return socket != nullptr && socket->openConnections();
}

void Server::setBufferSize(unsigned long long n) {
    bufferSize = n;
}

bool Server::initReadPoolClients() {
    return !isAlreadyReading() && startReading([this] { threadRead(this); });
}

bool Server::endReadPoolClients() {
    return requestEndOfReading();
}

bool Server::receiveMessage(Buffer& b, int& clientIndex) {
    ClientStub stub;
    if (socket == nullptr || !socket->receiveFrom(stub, b, false)) {
        if (isReading) { // a requested stop is no failure
            Log() << "[ERROR] socket cannot receive message!";
        }
        return false;
    }
    stub.linkSocket(socket);
    const std::string sender =
        "[Information] " + std::string(Socket::clientLabel) + Socket::describe(stub.address);
    // A registered client's sender line comes first, as always; a newcomer's once it is taken.
    const bool known = isRegistered(stub);
    if (known) {
        Log() << sender;
    }
    if (checkAddClient(stub, clientIndex)) {
        if (!known) {
            Log() << sender;
        }
        return true;
    }
    // A stranger can send any number of datagrams: its lines are written once a second at most.
    Log(strangerLines.sender) << sender;
    Log(strangerLines.refused) << "[Warning] cannot add client at message reception!";
    clientIndex = -1;
    return true;
}

bool Server::isRegistered(const ClientStub& stub) const {
    return std::any_of(clients.begin(), clients.end(), [&](const ClientStub& client) {
        return client.isActive && client.address == stub.address;
    });
}

bool Server::checkAddClient(ClientStub& stub, int& index) {
    const Clock::time_point now = Clock::now();
    const bool known = isRegistered(stub);
    // Only active entries are compared: an unused entry's zero address is nobody's.
    const auto same = [&](const ClientStub& client) {
        return known ? client == stub
                     : client.matches(stub, strangerLines.inconsistent, strangerLines.otherAddress);
    };
    for (int i = 0; i < clientCount; ++i) {
        if (clients[i].isActive && same(clients[i])) {
            hearings[i].lastHeard = now;
            if (clients[i].localAddress != stub.localAddress) {
                std::lock_guard<std::mutex> lock(clientsMutex);
                clients[i].localAddress = stub.localAddress;
            }
            index = i;
            return true;
        }
    }
    for (int i = 0; i < clientCount; ++i) {
        if (!clients[i].isActive) {
            fillEntry(i, stub, now);
            index = i;
            return true;
        }
    }
    for (int i = 0; i < clientCount; ++i) {
        if (now - hearings[i].lastHeard > silenceLimit) {
            Log()
                << "[Information] a new client takes the entry of a client silent for "
                << std::chrono::duration_cast<std::chrono::milliseconds>(now - hearings[i].lastHeard).count()
                << " ms";
            fillEntry(i, stub, now);
            index = i;
            return true;
        }
    }
    return false;
}

void Server::fillEntry(int i, const ClientStub& stub, Clock::time_point now) {
    ClientStub entry(stub);
    entry.isActive = true;
    {
        // The assignment sets the address before the activity, which the main thread
        // reads first.
        std::lock_guard<std::mutex> lock(clientsMutex);
        clients[i] = entry;
    }
    hearings[i].lastHeard = now;
    hearings[i].handled.clear();
}

SocketAddress Server::clientAddress(int i) const {
    std::lock_guard<std::mutex> lock(clientsMutex);
    return isEntry(i) ? clients[i].address : SocketAddress{};
}

bool Server::hasRequest() const {
    return !requests.isEmpty();
}

Buffer* Server::feedRequest() {
    return requests.pop().release();
}

bool Server::sendMessage(const Buffer& b, int i) {
    if (!isEntry(i) || !clients[i].isActive) {
        return false;
    }
    std::lock_guard<std::mutex> lock(clientsMutex);
    clients[i].write(b);
    return true;
}

bool Server::sendMessageNACK(Buffer& b, int i) {
    if (!isEntry(i) || !clients[i].isActive) {
        return false;
    }
    if (!prepareMessageWithCode(b, kindUnacknowledged)) {
        Log() << "[ERROR] message to small for sending to client in NACK operation !";
    }
    std::lock_guard<std::mutex> lock(clientsMutex);
    clients[i].write(b);
    return true;
}

bool Server::broadcastMessage(const Buffer& b) {
    std::lock_guard<std::mutex> lock(clientsMutex);
    for (const ClientStub& client : clients) {
        if (client.isActive) {
            client.write(b);
        }
    }
    return true;
}

bool Server::broadcastMessageNACK(Buffer& b) {
    if (!prepareMessageWithCode(b, kindUnacknowledged)) {
        Log() << "[ERROR] message to small for broadcasting to clients in NACK operation !";
    }
    return broadcastMessage(b);
}

void Server::acknowledge(unsigned long long number, int clientIndex) {
    Buffer acknowledgement(headerLength);
    acknowledgement.add(number);
    acknowledgement.add(kindAcknowledgement);
    std::lock_guard<std::mutex> lock(clientsMutex);
    if (clients[clientIndex].isActive) {
        clients[clientIndex].write(acknowledgement);
    }
}

bool Server::takeHeader(short kind, unsigned long long number, int clientIndex) {
    if (kind == kindUnacknowledged && number == 0) {
        // A connection message: the client numbers its messages from 0 again.
        hearings[clientIndex].handled.clear();
    }
    if (kind != kindAcknowledged) {
        return false;
    }
    acknowledge(number, clientIndex);
    return hearings[clientIndex].handled.isNew(number, Clock::now());
}

void Server::threadRead(Server* server) {
    Log() << "[Information] size buffer: " << server->bufferSize;
    Buffer b(server->bufferSize);
    Log() << "[Information] Server starts listening";
    while (server->isReading) {
        int clientIndex = -1;
        if (!server->receiveMessage(b, clientIndex)) {
            if (server->isReading) {
                Log() << "[ERROR] Server cannot read client messages !";
            }
            break;
        }
        if (b.getLength() < headerLength) {
            continue;
        }
        short kind = 0;
        unsigned long long number = 0;
        b.get(kind);
        b.get(number);
        if (clientIndex != -1) {
            Log() << "[Success] server got message! Type is: " << kind;
            Log() << "[Information] server got message! Id is: " << number;
        } else {
            Log(server->strangerLines.kind) << "[Success] server got message! Type is: " << kind;
            Log(server->strangerLines.number) << "[Information] server got message! Id is: " << number;
        }
        if (clientIndex != -1 && server->takeHeader(kind, number, clientIndex)) {
            server->requests.push(std::make_unique<Buffer>(b));
        }
    }
    Log() << "[Information] server is ending pooling";
}

} // namespace korvum
