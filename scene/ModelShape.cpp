#include "scene/ModelShape.h"

#include <iostream>

#include "foundation/Log.h"
#include "scene/Clone3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/LoaderFormatOBJ.h"
#include "scene/ModelManager.h"

namespace korvum {

ModelShape::ModelShape(ModelManager* manager) : IModel3D(manager) {}

bool ModelShape::load(std::istream& list) {
    int format = -1;
    list >> format;
    Log::detail(*this) << "[Information] Type of model file description" << format;
    switch (format) {
    case 0:
        return loadRAW(list);
    case 1:
        return loadOBJ(list);
    case 2:
        return loadXML(list);
    default:
        return true;
    }
}

bool ModelShape::save(std::ostream&) {
    return true;
}

bool ModelShape::loadRAW(std::istream&) {
    return false;
}

bool ModelShape::loadXML(std::istream&) {
    return false;
}

bool ModelShape::loadOBJ(std::istream& list) {
    LoaderFormatOBJ loader;
    loader.verbose = verbose;
    loader.path = manager ? manager->path : std::string();
    if (!loader.load(list)) {
        return false;
    }
    IObject3D* object = loader.feedObject(isCompound);
    if (!object) {
        return false;
    }
    addObject(0, object);
    if (!generateLOD()) {
        Log() << "[ERROR] LOD generation for model is addressed with error";
        return false;
    }
    return true;
}

IClone3D* ModelShape::createClone(int16_t lod) {
    IClone3D* clone = nullptr;
    if (isCompound) {
        clone = new CompoundClone3D();
    } else {
        clone = new Clone3D();
    }
    clone->setLOD(lod);
    clone->setModel(this);
    return clone;
}

} // namespace korvum
