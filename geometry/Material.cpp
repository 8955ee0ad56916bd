#include "geometry/Material.h"

namespace korvum {

Material::Material() : name("Name anonymous") {}

Material::Material(std::string name) : name(std::move(name)) {}

} // namespace korvum
