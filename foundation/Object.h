#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class InstanceRegistry;

// Declares the class-name members that every class derived from Object carries:
// the class-wide className and getClassName(), and the getInstanceClassName() override
// that reports the most derived class through a base pointer. Put it first in the class
// body; it leaves the access public.
#define KORVUM_CLASS_NAME(Name)                                                                              \
public:                                                                                                      \
    static constexpr const char* className = #Name;                                                          \
    static const char* getClassName() {                                                                      \
        return className;                                                                                    \
    }                                                                                                        \
    const char* getInstanceClassName() const override {                                                      \
        return className;                                                                                    \
    }

// Root of the engine's class tree: a process-wide identifier per instance, the registry of
// live instances (for leak reports) and two small flags used throughout the engine.
class Object {
public:
    static constexpr const char* className = "Object";
    static const char* getClassName() { return className; }

    Object();
    // A copy is a new instance: it receives a fresh identifier and default flags.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    virtual void dump() const;
    virtual const char* getInstanceClassName() const { return className; }

    // Gives this instance a fresh identifier; its registry entry, if any, follows it.
    void identify();

    static void addInstance(Object* o);
    static void removeInstance(Object* o);
    static void dumpSizeInstances();
    static void dumpInstances();

    // Number of live registered instances (for tests and leak reports).
    static std::size_t countInstances();

    int32_t id;
    bool verbose = false;
    bool available = true;

private:
    void registerNew();

    static int32_t stackID;
    // The registry of live instances, ordered by identifier; built on first use so that
    // objects constructed during static initialisation find it ready.
    static InstanceRegistry& objects();
    static std::mutex registryMutex;
};
