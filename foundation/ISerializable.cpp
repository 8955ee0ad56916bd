#include "foundation/ISerializable.h"

#include <iostream>

bool ISerializable::load(std::istream&) {
    return true;
}

bool ISerializable::save(std::ostream& out) {
    out << getInstanceClassName() << std::endl;
    return !out.fail();
}

bool ISerializable::isSerializable() {
    return false;
}
