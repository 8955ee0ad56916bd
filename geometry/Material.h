#pragma once

#include <string>

#include "foundation/Object.h"

namespace korvum {

// A named appearance; the drawing resources are carried by MaterialBase.
class Material : public Object {
    KORVUM_CLASS_NAME(Material)

    Material();
    explicit Material(std::string name);

    const std::string& getName() const { return name; }
    void setName(std::string newName) { name = std::move(newName); }

private:
    std::string name;
};

} // namespace korvum
