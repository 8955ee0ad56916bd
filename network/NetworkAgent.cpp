#include "network/NetworkAgent.h"

#include "foundation/Log.h"
#include "network/Buffer.h"

#include <system_error>
#include <utility>

namespace korvum {

NetworkAgent::NetworkAgent() : socket(nullptr), ownedSocket(std::make_unique<Socket>()) {
    socket = ownedSocket.get();
}

NetworkAgent::NetworkAgent(Socket* linkedSocket) : socket(linkedSocket) {}

NetworkAgent::~NetworkAgent() {
    stopReadingThread();
}

void NetworkAgent::dump() const {
    Log() << getInstanceClassName() << " messageId: " << messageId << " bufferSize: " << bufferSize
          << " isActive: " << isActive << " isReading: " << isReading;
}

bool NetworkAgent::initConnection() {
    return true;
}

void NetworkAgent::setBufferSize(unsigned long long n) {
    bufferSize = n;
}

void NetworkAgent::setPort(int p) {
    if (socket != nullptr) {
        socket->port = p;
    }
}

bool NetworkAgent::endConnection() {
    stopReadingThread();
    return socket != nullptr && socket->end();
}

void NetworkAgent::releaseSocket() {
    stopReadingThread();
    if (socket == ownedSocket.get()) {
        ownedSocket.reset();
    }
    socket = nullptr;
}

bool NetworkAgent::prepareMessageWithCode(Buffer& b, short code) {
    if (b.add(messageId)) {
        ++messageId;
        if (b.add(code)) {
            return true;
        }
    }
    Log() << "[ERROR] buffer to small for sending message in operation / id";
    return false;
}

bool NetworkAgent::isAlreadyReading() const {
    if (isReading || readingThreadRunning()) {
        Log() << "[ERROR] client is already reading server in pooling !";
        return true;
    }
    return false;
}

bool NetworkAgent::startReading(std::function<void()> body) {
    isReading = true;
    if (!startReadingThread(std::move(body))) {
        isReading = false;
        Log() << "[ERROR] thread init";
        return false;
    }
    return true;
}

bool NetworkAgent::requestEndOfReading() {
    isReading = false;
    Log() << "[Information] client requested end of pooling";
    return true;
}

bool NetworkAgent::startReadingThread(std::function<void()> body) {
    if (reader.joinable()) {
        // The previous reading thread has left its loop; collect it.
        reader.join();
    }
    readerRunning = true;
    try {
        reader = std::thread([this, body = std::move(body)] {
            body();
            readerRunning = false;
        });
    } catch (const std::system_error&) {
        readerRunning = false;
        return false;
    }
    return true;
}

void NetworkAgent::stopReadingThread() {
    isReading = false;
    if (!reader.joinable()) {
        return;
    }
    // A thread blocked in recvfrom() is not woken by close(): wake it first, wait for it,
    // and leave the closing to the caller, so the thread never sees a closed handle.
    if (socket != nullptr) {
        socket->wake();
    }
    reader.join();
}

} // namespace korvum
