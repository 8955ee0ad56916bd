#include "foundation/FactoryManager.h"

#include "foundation/IFactory.h"

namespace korvum {

// Zero-initialised before any dynamic initialisation, so the first registering factory
// finds it empty and creates the manager.
FactoryManager* FactoryManager::singleton = nullptr;

FactoryManager* FactoryManager::getInstance() {
    if (singleton == nullptr) {
        singleton = new FactoryManager();
    }
    return singleton;
}

void FactoryManager::endService() {
    delete singleton;
    singleton = nullptr;
}

void FactoryManager::syndicateFactory(const char* className, IFactory* f) {
    factories[className] = f;
}

IFactory* FactoryManager::findFactory(const std::string& className) const {
    const auto found = factories.find(className);
    return found == factories.end() ? nullptr : found->second;
}

ISerializable* FactoryManager::createObject(const std::string& className) const {
    IFactory* factory = findFactory(className);
    return factory ? factory->create() : nullptr;
}

ISerializable* FactoryManager::createObject(const ISerializable& o) const {
    IFactory* factory = findFactory(o.getInstanceClassName());
    return factory ? factory->createCopy(o) : nullptr;
}

void FactoryManager::releaseFactories() {
    factories.clear();
}

} // namespace korvum
