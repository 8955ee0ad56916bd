#pragma once

#include "foundation/ISerializable.h"

#include <map>
#include <string>

namespace korvum {

class IFactory;

// Registry of the class factories by class name. The manager refers to the factories and
// does not own them. It is created by the first request, which may come from a factory
// registering itself during static initialisation, so every factory is registered before
// main runs whatever the order in which the static objects are constructed.
class FactoryManager {
public:
    static FactoryManager* getInstance();
    // Destroys the singleton (emptying its map); the next request starts an empty one.
    static void endService();

    virtual ~FactoryManager() = default;
    FactoryManager(const FactoryManager&) = delete;
    FactoryManager& operator=(const FactoryManager&) = delete;

    // A later registration under the same name replaces the earlier one.
    void syndicateFactory(const char* className, IFactory* f);
    // A new object of the named class, owned by the caller; null when no factory is registered.
    ISerializable* createObject(const std::string& className) const;
    // A new copy of o made by the factory of o's most derived class; null when there is none.
    ISerializable* createObject(const ISerializable& o) const;
    void releaseFactories();

    static FactoryManager* singleton;

private:
    FactoryManager() = default;

    IFactory* findFactory(const std::string& className) const;

    std::map<std::string, IFactory*> factories;
};

} // namespace korvum
