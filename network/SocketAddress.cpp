#include "network/SocketAddress.h"

namespace korvum {

std::string SocketAddress::hostText() const {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((host >> shift) & 0xffu);
        if (shift > 0) {
            text += '.';
        }
    }
    return text;
}

} // namespace korvum
