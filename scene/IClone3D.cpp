#include "scene/IClone3D.h"

#include <iostream>

#include "scene/IModel3D.h"

namespace korvum {

IClone3D::IClone3D() = default;

IClone3D::IClone3D(const IClone3D& source) : Object3D(source), model(source.model), lod(source.lod) {}

bool IClone3D::load(std::istream& is) {
    bool result = Object3D::load(is);
    std::string modelName;
    is >> modelName;
    linkModel(modelName);
    return result;
}

bool IClone3D::save(std::ostream& os) {
    bool result = Object3D::save(os);
    os << (model ? model->name : std::string()) << std::endl;
    return result;
}

void IClone3D::setModel(IModel3D* m) {
    model = m;
}

bool IClone3D::linkModel(const std::string&) {
    return true;
}

} // namespace korvum
