#pragma once

#include "foundation/IFactory.h"
#include "foundation/ISerializable.h"

#include <iosfwd>

// Serializable classes whose factories are class-wide objects of another translation unit
// (FactoryProducts.cpp), registered during static initialisation.
class Gadget : public ISerializable {
    KORVUM_CLASS_NAME(Gadget)

    Gadget() = default;
    explicit Gadget(int value) : value(value) {}

    bool save(std::ostream& out) override;
    bool load(std::istream& in) override;

    static ISerializable* createNew();
    static ISerializable* createCopyOf(const ISerializable& o);
    static korvum::IFactory factory;

    int value = 0;
};

class GadgetDeluxe : public Gadget {
    KORVUM_CLASS_NAME(GadgetDeluxe)

    static ISerializable* createNew();
    static ISerializable* createCopyOf(const ISerializable& o);
    static korvum::IFactory factory;
};

// Derives from a registered class but has no factory of its own.
class GadgetUnregistered : public Gadget {
    KORVUM_CLASS_NAME(GadgetUnregistered)
};
