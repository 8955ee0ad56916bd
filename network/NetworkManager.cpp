#include "network/NetworkManager.h"

namespace korvum {

NetworkManager* NetworkManager::getInstance() {
    static NetworkManager instance;
    return &instance;
}

bool NetworkManager::init() {
    return true;
}

bool NetworkManager::endService() {
    return true;
}

} // namespace korvum
