#include "foundation/IFactory.h"

#include "foundation/FactoryManager.h"

namespace korvum {

IFactory::IFactory(const char* registeredName, CreationFunction creation, CopyFunction copy)
    : creationFunction(creation), copyFunction(copy) {
    FactoryManager::getInstance()->syndicateFactory(registeredName, this);
}

ISerializable* IFactory::create() {
    return creationFunction ? creationFunction() : nullptr;
}

ISerializable* IFactory::createCopy(const ISerializable& o) {
    return copyFunction ? copyFunction(o) : nullptr;
}

} // namespace korvum
