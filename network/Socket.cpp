#include "network/Socket.h"

#include "foundation/Log.h"
#include "network/Buffer.h"
#include "network/ClientStub.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvum {

namespace {

sockaddr_in toSystem(const SocketAddress& address) {
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_addr.s_addr = htonl(address.host);
    system.sin_port = htons(address.port);
    return system;
}

SocketAddress fromSystem(const sockaddr_in& system) {
    return SocketAddress{ntohl(system.sin_addr.s_addr), ntohs(system.sin_port)};
}

} // namespace

Socket::Socket() = default;

Socket::~Socket() {
    end();
}

void Socket::dump() const {
    Log() << "Socket handle: " << handle << " port: " << port << " host: " << host
          << " address: " << address.hostText() << ":" << address.port;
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
    resolved.clear();
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        Log() << "Unknown host" << host;
        return false;
    }
    address = fromSystem(*reinterpret_cast<const sockaddr_in*>(found->ai_addr));
    address.port = static_cast<std::uint16_t>(port);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        const std::uint32_t one = fromSystem(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr)).host;
        if (std::find(resolved.begin(), resolved.end(), one) == resolved.end()) {
            resolved.push_back(one);
        }
    }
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
    // Each datagram then tells the local address it was sent to: the reply must leave from
    // it, or a client that sent to another of this host's addresses drops the reply.
    const int on = 1;
    setsockopt(handle, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on));
    return true;
}

bool Socket::receiveDatagram(Buffer& b, SocketAddress& senderAddress, std::uint32_t& local,
                             const char* failureText, bool withErrorNumber, const char* label) const {
    ssize_t received = -1;
    int error = ESHUTDOWN;
    local = SocketAddress::anyHost;
    sockaddr_in sender{};
    while (!woken) {
        sender = sockaddr_in{};
        iovec data{b.getData(), b.getSize()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof(sender);
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        // MSG_TRUNC makes the call return the datagram's real length, so that a datagram
        // cut to fit the buffer is recognised instead of read as a shorter message.
        received = recvmsg(handle, &message, MSG_TRUNC);
        error = errno;
        if (received >= 0) {
            for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr;
                 item = CMSG_NXTHDR(&message, item)) {
                if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info{};
                    std::memcpy(&info, CMSG_DATA(item), sizeof(info));
                    local = ntohl(info.ipi_spec_dst.s_addr);
                }
            }
        }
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
    senderAddress = fromSystem(sender);
    if (label != nullptr) {
        Log() << "[Information] " << label << describe(senderAddress);
    }
    if (static_cast<unsigned long long>(received) > b.getSize()) {
        Log(oversizeLimit) << "[Warning] datagram of " << received << " bytes dropped: the buffer holds "
                           << b.getSize();
        b.setLength(0);
        return true;
    }
    b.setLength(static_cast<unsigned long long>(received));
    return true;
}

bool Socket::receive(Buffer& b) const {
    SocketAddress sender;
    return receive(b, sender);
}

bool Socket::receive(Buffer& b, SocketAddress& sender, bool logSender) const {
    std::uint32_t local = SocketAddress::anyHost;
    return receiveDatagram(b, sender, local, "[ERROR] recvfrom() is failing with error: ", true,
                           logSender ? senderLabel : nullptr);
}

bool Socket::receiveFrom(ClientStub& from, Buffer& b, bool logSender) const {
    return receiveDatagram(b, from.address, from.localAddress, "[ERROR] recvfrom() is failing", false,
                           logSender ? clientLabel : nullptr);
}

std::string Socket::describe(const SocketAddress& address) {
    return address.hostText() + " Port: " + std::to_string(address.port);
}

bool Socket::send(const Buffer& b) const {
    return sendTo(address, b);
}

bool Socket::sendTo(const SocketAddress& to, const Buffer& b) const {
    return sendTo(to, b, SocketAddress::anyHost);
}

bool Socket::sendTo(const SocketAddress& toAddress, const Buffer& b, std::uint32_t from) const {
    sockaddr_in to = toSystem(toAddress);
    iovec data{const_cast<unsigned char*>(b.getData()), b.getLength()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof(to);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (from != SocketAddress::anyHost) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* item = CMSG_FIRSTHDR(&message);
        item->cmsg_level = IPPROTO_IP;
        item->cmsg_type = IP_PKTINFO;
        item->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(from);
        std::memcpy(CMSG_DATA(item), &info, sizeof(info));
    }
    // MSG_NOSIGNAL: a send racing with wake() must fail, not raise SIGPIPE.
    ssize_t sent = sendmsg(handle, &message, MSG_NOSIGNAL);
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
