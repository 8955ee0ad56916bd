#pragma once

#include "foundation/Object.h"

#include <iosfwd>

// An object that writes itself to a text stream and reads itself back. A saved object
// starts with a line holding its class name; the fields follow in declaration order,
// separated by whitespace. The class-name line is consumed by whoever creates the object
// from the stream, not by load.
class ISerializable : public Object {
    KORVUM_CLASS_NAME(ISerializable)

    // Reads nothing; overrides call it first and then read their fields.
    virtual bool load(std::istream& in);
    // Writes the class-name line; overrides call it first and then write their fields.
    virtual bool save(std::ostream& out);
    // True for objects a world may save on their own; the others are saved as parts.
    virtual bool isSerializable();
};
