#pragma once

#include "foundation/ISerializable.h"
#include "foundation/Object.h"

namespace korvum {

// Creates objects of one class, new or as copies. A factory registers itself with the
// FactoryManager under the class name when it is constructed; creatable classes hold one
// as a class-wide object.
class IFactory : public Object {
    KORVUM_CLASS_NAME(IFactory)

    using CreationFunction = ISerializable* (*)();
    using CopyFunction = ISerializable* (*)(const ISerializable&);

    // Either function may be null; the matching operation then returns null.
    IFactory(const char* registeredName, CreationFunction creation, CopyFunction copy);
    IFactory(const IFactory&) = delete;
    IFactory& operator=(const IFactory&) = delete;

    // A new default object, owned by the caller.
    virtual ISerializable* create();
    // A new copy of o, owned by the caller.
    virtual ISerializable* createCopy(const ISerializable& o);

private:
    CreationFunction creationFunction;
    CopyFunction copyFunction;
};

} // namespace korvum
