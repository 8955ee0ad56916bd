#include "foundation/Object.h"

#include "foundation/InstanceRegistry.h"
#include "foundation/Log.h"

using korvum::Log;

int32_t Object::stackID = 0;
std::mutex Object::registryMutex; // constant-initialised

InstanceRegistry& Object::objects() {
    static InstanceRegistry registry;
    return registry;
}

Object::Object() {
    registerNew();
}

Object::Object(const Object&) {
    registerNew();
}

Object::~Object() {
    std::lock_guard<std::mutex> lock(registryMutex);
    objects().erase(id);
}

void Object::registerNew() {
    std::lock_guard<std::mutex> lock(registryMutex);
    id = stackID++;
    objects().insert(id, this);
}

void Object::dump() const {
    Log() << "Object address: " << static_cast<const void*>(this);
}

void Object::identify() {
    std::lock_guard<std::mutex> lock(registryMutex);
    const int32_t previous = id;
    id = stackID++;
    // A registered instance moves to its new identifier: left under the old one, its entry
    // would outlive the instance (the destructor removes the entry of the current identifier).
    if (objects().find(previous) == this) {
        objects().erase(previous);
        objects().insert(id, this);
    }
}

void Object::addInstance(Object* o) {
    std::lock_guard<std::mutex> lock(registryMutex);
    objects().insert(o->id, o);
}

void Object::removeInstance(Object* o) {
    std::lock_guard<std::mutex> lock(registryMutex);
    objects().erase(o->id);
}

void Object::dumpSizeInstances() {
    std::lock_guard<std::mutex> lock(registryMutex);
    Log() << "Count of initialized Objects: " << objects().size();
}

void Object::dumpInstances() {
    std::lock_guard<std::mutex> lock(registryMutex);
    objects().forEach([](int32_t key, const Object* instance) {
        Log() << "Object ID: " << key << " / instance of class: " << instance->getInstanceClassName();
    });
}

std::size_t Object::countInstances() {
    std::lock_guard<std::mutex> lock(registryMutex);
    return objects().size();
}
