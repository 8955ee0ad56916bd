#pragma once

#include "foundation/Object.h"

namespace korvum {

// The process-wide socket service. POSIX sockets need no start-up, so starting and ending
// the service succeed without doing anything here.
class NetworkManager : public Object {
public:
    static NetworkManager* getInstance();

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    bool init();
    bool endService();

private:
    NetworkManager() = default;
};

} // namespace korvum
