#include "tests/foundation/FactoryProducts.h"

#include <iostream>

korvum::IFactory Gadget::factory("Gadget", &Gadget::createNew, &Gadget::createCopyOf);
korvum::IFactory GadgetDeluxe::factory("GadgetDeluxe", &GadgetDeluxe::createNew, &GadgetDeluxe::createCopyOf);

bool Gadget::save(std::ostream& out) {
    if (!ISerializable::save(out)) {
        return false;
    }
    out << value << std::endl;
    return !out.fail();
}

bool Gadget::load(std::istream& in) {
    return ISerializable::load(in) && (in >> value);
}

ISerializable* Gadget::createNew() {
    return new Gadget();
}

ISerializable* Gadget::createCopyOf(const ISerializable& o) {
    return new Gadget(static_cast<const Gadget&>(o));
}

ISerializable* GadgetDeluxe::createNew() {
    return new GadgetDeluxe();
}

ISerializable* GadgetDeluxe::createCopyOf(const ISerializable& o) {
    return new GadgetDeluxe(static_cast<const GadgetDeluxe&>(o));
}
