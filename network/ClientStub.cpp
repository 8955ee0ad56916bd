#include "network/ClientStub.h"

#include "foundation/Log.h"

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
    Log() << "ClientStub isActive: " << isActive << " address: " << address.hostText()
          << " Port: " << address.port;
}

namespace {

constexpr const char* inconsistentLine = "[Information] clientstub are not active consistently";
constexpr const char* otherAddressLine = "[Information] sockin addr are not the same";

} // namespace

bool ClientStub::operator==(const ClientStub& other) const {
    if (isActive != other.isActive) {
        Log() << inconsistentLine;
    }
    if (address != other.address) {
        Log() << otherAddressLine;
        return false;
    }
    return true;
}

bool ClientStub::matches(const ClientStub& other, LogLimit& inconsistent, LogLimit& otherAddress) const {
    if (isActive != other.isActive) {
        Log(inconsistent) << inconsistentLine;
    }
    if (address != other.address) {
        Log(otherAddress) << otherAddressLine;
        return false;
    }
    return true;
}

bool ClientStub::write(const Buffer& b) const {
    if (!isActive || socket == nullptr) {
        return false;
    }
    return socket->sendTo(address, b, localAddress);
}

} // namespace korvum
