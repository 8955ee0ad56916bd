#include "network/Client.h"

#include "foundation/Log.h"

#include <algorithm>

namespace korvum {

Client::Client() : lastServerMessage(bufferSize) {
    lastServerMessage.setRestartAfter(restartAfter);
}

Client::~Client() {
    stopReadingThread();
}

void Client::dump() const {
    NetworkAgent::dump();
    lastServerMessage.dump();
}

void Client::setBufferSize(unsigned long long n) {
    bufferSize = n;
    lastServerMessage.reSize(n);
}

void Client::setServerAddress(const std::string& host) {
    if (socket != nullptr) {
        socket->host = host;
    }
}

bool Client::initConnection() {
    return socket != nullptr && socket->connectTo();
}

bool Client::initReadPoolLastServer() {
    if (isAlreadyReading()) {
        return false;
    }
    Log() << "[Information] client is sending connection message to server !";
    sendConnectionMessage(Clock::now());
    return startReading([this] { threadRead(this); });
}

bool Client::endReadPoolLastServer() {
    return requestEndOfReading();
}

bool Client::writeServer(const Buffer& b) {
    return socket != nullptr && socket->send(b);
}

bool Client::writeServerNACK(Buffer& b) {
    if (!prepareMessageWithCode(b, kindUnacknowledged)) {
        Log() << "[ERROR] message to small for writing to server in NACK operation !";
    }
    return writeServer(b);
}

void Client::sendConnectionMessage(Clock::time_point now) {
    Buffer connection(1024);
    connection.add("[Test message shall be removed] first connection message for testing !");
    writeServerNACK(connection);
    lastConnectionMessage = now;
}

bool Client::writeServerACK(Buffer& b) {
    return writeServerACK(b, PendingRequests::noTopic);
}

bool Client::writeServerACK(Buffer& b, int topic) {
    const unsigned long long number = messageId;
    if (!prepareMessageWithCode(b, kindAcknowledged)) {
        Log() << "[ERROR] message to small for writing to server in ACK operation !";
    } else {
        pending.add(number, b, topic, Clock::now());
    }
    writeServer(b);
    return true;
}

void Client::maintainConnection() {
    maintainConnection(Clock::now());
}

void Client::maintainConnection(Clock::time_point now) {
    if (socket == nullptr || !socket->isOpen()) {
        return;
    }
    const Clock::rep seen = lastStateSeen.load();
    const bool statesArrive = seen != noTime && now - Clock::time_point(Clock::duration(seen)) < stateGap;
    if (now - lastConnectionMessage >= (statesArrive ? keepAliveInterval : waitingInterval)) {
        sendConnectionMessage(now);
    }
    for (const Buffer& request : pending.takeDue(now)) {
        writeServer(request);
    }
}

Client::Clock::duration Client::sinceServerState() const {
    const Clock::rep last = lastState.load();
    if (last == noTime) {
        return Clock::duration::max();
    }
    return Clock::now() - Clock::time_point(Clock::duration(last));
}

bool Client::readServer(Buffer& b) {
    return socket != nullptr && socket->receive(b);
}

bool Client::readLastServer(Buffer& b) {
    return lastServerMessage.pop(b);
}

bool Client::readLastServer(Buffer& b, unsigned long long& number) {
    return lastServerMessage.pop(b, number);
}

bool Client::manageMessageNACK(const Buffer& b, const unsigned long long& number) {
    const Clock::time_point now = Clock::now();
    lastStateSeen = stamp(now);
    if (!lastServerMessage.push(b, number, now)) {
        return false;
    }
    lastState = stamp(now);
    return true;
}

void Client::manageACK(const unsigned long long& number) {
    Log() << "[Information] client got ACK for: " << number;
    pending.acknowledge(number, Clock::now());
}

bool Client::isFromServer(const SocketAddress& sender) const {
    if (sender.port != socket->getAddress().port) {
        return false;
    }
    // The address it sent to comes first among them.
    const std::vector<std::uint32_t>& addresses = socket->getResolvedAddresses();
    return std::find(addresses.begin(), addresses.end(), sender.host) != addresses.end();
}

void Client::acknowledge(unsigned long long number) {
    Buffer acknowledgement(headerLength);
    acknowledgement.add(number);
    acknowledgement.add(kindAcknowledgement);
    writeServer(acknowledgement);
}

void Client::threadRead(Client* client) {
    Log() << "[Information] size buffer: " << client->bufferSize;
    Buffer b(client->bufferSize);
    Log() << "[Information] client starts listening";
    SocketAddress sender;
    while (client->isReading) {
        if (client->socket == nullptr || !client->socket->receive(b, sender, false)) {
            if (client->isReading) {
                Log() << "[ERROR] client cannot read server messages !";
            }
            break;
        }
        // Only the server the client resolved may feed its mailbox or acknowledge its requests.
        // A stranger can send any number of datagrams: its lines are written once a second at most.
        const std::string from = Socket::describe(sender);
        if (!client->isFromServer(sender)) {
            Log(client->strangerSenderLines) << "[Information] " << Socket::senderLabel << from;
            Log(client->strangerDroppedLines)
                << "[Warning] client dropped a datagram from " << from << ", which is not its server";
            continue;
        }
        Log() << "[Information] " << Socket::senderLabel << from;
        if (b.getLength() < headerLength) {
            continue;
        }
        short kind = 0;
        unsigned long long number = 0;
        b.get(kind);
        b.get(number);
        if (kind == kindUnacknowledged) {
            client->manageMessageNACK(b, number);
        } else if (kind == kindAcknowledgement) {
            client->manageACK(number);
        } else if (kind == kindAcknowledged) {
            // The server sends no such message; answering it as the server would keeps the
            // protocol symmetrical.
            client->acknowledge(number);
        }
    }
    Log() << "[Information] client is ending pooling";
}

} // namespace korvum
