#pragma once

#include <cstdint>
#include <string>

namespace korvum {

// An IPv4 address and UDP port in host byte order, the form the engine passes around; only
// the Socket converts it to and from the system's form.
struct SocketAddress {
    // Any local address, for a reply whose source the routing picks.
    static constexpr std::uint32_t anyHost = 0;
    static constexpr std::uint32_t loopbackHost = 0x7f000001;

    // The dotted form, "127.0.0.1".
    std::string hostText() const;

    bool operator==(const SocketAddress&) const = default;

    std::uint32_t host = anyHost;
    std::uint16_t port = 0;
};

} // namespace korvum
