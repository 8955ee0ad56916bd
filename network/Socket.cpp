#include "network/Socket.h"

#include "foundation/Log.h"
#include "network/Buffer.h"
#include "network/ClientStub.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace korvum {

namespace {

std::string dottedAddress(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return text;
}

} // namespace

Socket::Socket() = default;

Socket::~Socket() {
    end();
}

void Socket::dump() const {
    Log() << "Socket handle: " << handle << " port: " << port << " host: " << host
          << " address: " << dottedAddress(address) << ":" << ntohs(address.sin_port);
}

bool Socket::createHandle() {
    end();
    woken = false;
    handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    return handle >= 0;
}

bool Socket::connectTo() {
    if (!createHandle()) {
        Log() << "[ERROR] socket() is failing with error: " << errno;
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        Log() << "Unknown host" << host;
        return false;
    }
    address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address.sin_port = htons(static_cast<uint16_t>(port));
    freeaddrinfo(found);
    return true;
}

bool Socket::openConnections() {
    if (!createHandle()) {
        Log() << "[ERROR] socket entrance not being created at first";
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        Log() << "[ERROR] bind() for opening socket entrance";
        return false;
    }
    return true;
}

bool Socket::receiveDatagram(Buffer& b, sockaddr_in& sender, const char* failureText, bool withErrorNumber,
                             const char* senderLabel) const {
    ssize_t received = -1;
    int error = ESHUTDOWN;
    while (!woken) {
        socklen_t senderLength = sizeof(sender);
        sender = sockaddr_in{};
        // MSG_TRUNC makes the call return the datagram's real length, so that a datagram
        // cut to fit the buffer is recognised instead of read as a shorter message.
        received = recvfrom(handle, b.getData(), b.getSize(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender),
                            &senderLength);
        error = errno;
        if (received >= 0 || error != EINTR) {
            break;
        }
    }
    // After wake() a shut-down socket reports empty datagrams; they are not messages. The
    // wake is a requested stop, not a failure: nothing to report while the socket is open.
    if (woken && handle >= 0) {
        b.setLength(0);
        return false;
    }
    if (received < 0) {
        Log line;
        line << failureText;
        if (withErrorNumber) {
            line << error;
        }
        b.setLength(0);
        return false;
    }
    Log() << "[Information] " << senderLabel << dottedAddress(sender) << " Port: " << ntohs(sender.sin_port);
    if (static_cast<unsigned long long>(received) > b.getSize()) {
        Log() << "[Warning] datagram of " << received << " bytes dropped: the buffer holds " << b.getSize();
        b.setLength(0);
        return true;
    }
    b.setLength(static_cast<unsigned long long>(received));
    return true;
}

bool Socket::receive(Buffer& b) const {
    sockaddr_in sender;
    return receive(b, sender);
}

bool Socket::receive(Buffer& b, sockaddr_in& sender) const {
    return receiveDatagram(b, sender, "[ERROR] recvfrom() is failing with error: ", true, "sender: ");
}

bool Socket::receiveFrom(ClientStub& from, Buffer& b) const {
    return receiveDatagram(b, from.address, "[ERROR] recvfrom() is failing", false, "client: ");
}

bool Socket::send(const Buffer& b) const {
    return sendTo(address, b);
}

bool Socket::sendTo(const sockaddr_in& to, const Buffer& b) const {
    // MSG_NOSIGNAL: a send racing with wake() must fail, not raise SIGPIPE.
    ssize_t sent = sendto(handle, b.getData(), b.getLength(), MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    if (sent < 0 || static_cast<unsigned long long>(sent) != b.getLength()) {
        Log() << "[ERROR] sendto() is failing";
        return false;
    }
    return true;
}

void Socket::wake() {
    if (handle < 0) {
        return;
    }
    woken = true;
    // On an unconnected UDP socket shutdown() reports ENOTCONN but still wakes the
    // blocked receivers, which is all that is wanted here.
    shutdown(handle, SHUT_RDWR);
}

bool Socket::end() {
    if (handle >= 0) {
        wake();
        close(handle);
        handle = -1;
    }
    return true;
}

int Socket::getLocalPort() const {
    sockaddr_in local{};
    socklen_t localLength = sizeof(local);
    if (handle < 0 || getsockname(handle, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

} // namespace korvum
