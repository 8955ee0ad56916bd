#include "network/Server.h"

#include <algorithm>
#include <iostream>

namespace korvum {

namespace {

constexpr unsigned long long headerLength = 10;
constexpr short kindAcknowledged = 0;
constexpr short kindUnacknowledged = 1;
constexpr short kindAcknowledgement = 2;

} // namespace

Server::Server(int clientCount) : clientCount(std::max(clientCount, 0)), clients(this->clientCount) {}

Server::~Server() { stopReadingThread(); }

void Server::dump() const {
    NetworkAgent::dump();
    for (const ClientStub& client : clients) {
        client.dump();
    }
}

bool Server::initConnection() { return socket != nullptr && socket->openConnections(); }

void Server::setBufferSize(unsigned long long n) { bufferSize = n; }

bool Server::initReadPoolClients() {
    if (isReading || readingThreadRunning()) {
        std::cout << "[ERROR] client is already reading server in pooling !" << std::endl;
        return false;
    }
    isReading = true;
    if (!startReadingThread([this] { threadRead(this); })) {
        isReading = false;
        std::cout << "[ERROR] thread init" << std::endl;
        return false;
    }
    return true;
}

bool Server::endReadPoolClients() {
    isReading = false;
    std::cout << "[Information] client requested end of pooling" << std::endl;
    return true;
}

bool Server::receiveMessage(Buffer& b, int& clientIndex) {
    ClientStub stub;
    if (socket == nullptr || !socket->receiveFrom(stub, b)) {
        std::cout << "[ERROR] socket cannot receive message!" << std::endl;
        return false;
    }
    stub.linkSocket(socket);
    if (!checkAddClient(stub, clientIndex)) {
        std::cout << "[Warning] cannot add client at message reception!" << std::endl;
        clientIndex = -1;
    }
    return true;
}

bool Server::checkAddClient(ClientStub& stub, int& index) {
    // Only active entries are compared: an unused entry's zero address is nobody's.
    for (int i = 0; i < clientCount; ++i) {
        if (clients[i].isActive && clients[i] == stub) {
            index = i;
            return true;
        }
    }
    for (int i = 0; i < clientCount; ++i) {
        if (!clients[i].isActive) {
            ClientStub entry(stub);
            entry.isActive = true;
            // The assignment sets the address before the activity, which the main thread
            // reads first.
            clients[i] = entry;
            index = i;
            return true;
        }
    }
    return false;
}

bool Server::hasRequest() const { return !requests.isEmpty(); }

Buffer* Server::feedRequest() { return requests.pop().release(); }

bool Server::sendMessage(const Buffer& b, int i) {
    if (!isEntry(i) || !clients[i].isActive) {
        return false;
    }
    clients[i].write(b);
    return true;
}

bool Server::sendMessageNACK(Buffer& b, int i) {
    if (!isEntry(i) || !clients[i].isActive) {
        return false;
    }
    if (!prepareMessageWithCode(b, kindUnacknowledged)) {
        std::cout << "[ERROR] message to small for sending to client in NACK operation !" << std::endl;
    }
    clients[i].write(b);
    return true;
}

bool Server::broadcastMessage(const Buffer& b) {
    for (const ClientStub& client : clients) {
        if (client.isActive) {
            client.write(b);
        }
    }
    return true;
}

bool Server::broadcastMessageNACK(Buffer& b) {
    if (!prepareMessageWithCode(b, kindUnacknowledged)) {
        std::cout << "[ERROR] message to small for broadcasting to clients in NACK operation !" << std::endl;
    }
    return broadcastMessage(b);
}

void Server::acknowledge(unsigned long long number, int clientIndex) {
    Buffer acknowledgement(headerLength);
    acknowledgement.add(number);
    acknowledgement.add(kindAcknowledgement);
    if (clients[clientIndex].isActive) {
        clients[clientIndex].write(acknowledgement);
    }
}

void Server::threadRead(Server* server) {
    std::cout << "[Information] size buffer: " << server->bufferSize << std::endl;
    Buffer b(server->bufferSize);
    std::cout << "[Information] Server starts listening" << std::endl;
    while (server->isReading) {
        int clientIndex = -1;
        if (!server->receiveMessage(b, clientIndex)) {
            std::cout << "[ERROR] Server cannot read client messages !" << std::endl;
            break;
        }
        if (b.getLength() < headerLength) {
            continue;
        }
        short kind = 0;
        unsigned long long number = 0;
        b.get(kind);
        std::cout << "[Success] server got message! Type is: " << kind << std::endl;
        b.get(number);
        std::cout << "[Information] server got message! Id is: " << number << std::endl;
        if (clientIndex == -1 || kind != kindAcknowledged) {
            continue;
        }
        server->acknowledge(number, clientIndex);
        server->requests.push(std::make_unique<Buffer>(b));
    }
    std::cout << "[Information] server is ending pooling" << std::endl;
}

} // namespace korvum
