#include "network/ClientStub.h"

#include "foundation/Log.h"

#include <arpa/inet.h>

#include <cstring>

namespace korvum {

ClientStub::ClientStub() : NetworkAgent(nullptr) {
    isActive = false;
}

ClientStub::ClientStub(const ClientStub& other)
    : NetworkAgent(other.socket), address(other.address), localAddress(other.localAddress) {
    isActive = other.isActive.load();
}

ClientStub& ClientStub::operator=(const ClientStub& other) {
    if (this != &other) {
        socket = other.socket;
        address = other.address;
        localAddress = other.localAddress;
        isActive = other.isActive.load();
    }
    return *this;
}

void ClientStub::dump() const {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    Log() << "ClientStub isActive: " << isActive << " address: " << text
          << " Port: " << ntohs(address.sin_port);
}

namespace {

constexpr const char* inconsistentLine = "[Information] clientstub are not active consistently";
constexpr const char* otherAddressLine = "[Information] sockin addr are not the same";

} // namespace

bool ClientStub::operator==(const ClientStub& other) const {
    if (isActive != other.isActive) {
        Log() << inconsistentLine;
    }
    if (!hasAddressOf(other)) {
        Log() << otherAddressLine;
        return false;
    }
    return true;
}

bool ClientStub::matches(const ClientStub& other, LogLimit& inconsistent, LogLimit& otherAddress) const {
    if (isActive != other.isActive) {
        Log(inconsistent) << inconsistentLine;
    }
    if (!hasAddressOf(other)) {
        Log(otherAddress) << otherAddressLine;
        return false;
    }
    return true;
}

bool ClientStub::hasAddressOf(const ClientStub& other) const {
    return std::memcmp(&address, &other.address, sizeof(address)) == 0;
}

bool ClientStub::write(const Buffer& b) const {
    if (!isActive || socket == nullptr) {
        return false;
    }
    return socket->sendTo(address, b, localAddress);
}

} // namespace korvum
