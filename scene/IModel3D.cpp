#include "scene/IModel3D.h"

#include <iostream>

#include "scene/Compound3D.h"
#include "scene/IClone3D.h"
#include "scene/IHandler3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

IModel3D::IModel3D(ModelManager* manager) : manager(manager) {}

IModel3D::~IModel3D() {
    releaseElementLOD();
}

void IModel3D::dump() const {
    Object::dump();
    for (const IObject3D* object : objects) {
        if (object) {
            object->dump();
        }
    }
}

IHandler3D* IModel3D::createClones() {
    auto* handler = new IHandler3D();
    for (int16_t level = 0; level < LEVELS; ++level) {
        handler->setRepresentative(level, createClone(level));
    }
    return handler;
}

IHandler3D* IModel3D::getObjects() {
    auto* handler = new IHandler3D();
    handler->ownsRepresentatives = false;
    for (int16_t level = 0; level < LEVELS; ++level) {
        handler->setRepresentative(level, objects[level]);
    }
    return handler;
}

IObject3D* IModel3D::getObject(int lod) const {
    if (lod < 0 || lod >= LEVELS) {
        return nullptr;
    }
    return objects[lod];
}

void IModel3D::addObject(int lod, IObject3D* object) {
    if (lod < 0 || lod >= LEVELS) {
        return;
    }
    if (objects[lod] && objects[lod] != object) {
        replacedObjects.emplace_back(objects[lod]);
    }
    objects[lod] = object;
}

bool IModel3D::generateLOD() {
    if (!objects[0]) {
        return false;
    }
    for (int level = 1; level < LEVELS; ++level) {
        if (objects[level]) {
            continue;
        }
        const IObject3D* above = objects[level - 1];
        const std::string kind = above->getInstanceClassName();
        IObject3D* copy = nullptr;
        if (kind == ShapeIndexed3D::getClassName()) {
            copy = new ShapeIndexed3D(static_cast<const ShapeIndexed3D&>(*above));
        } else if (kind == Compound3D::getClassName()) {
            copy = new Compound3D(static_cast<const Compound3D&>(*above));
        } else {
            return false;
        }
        objects[level] = copy;
        if (!copy->reduceDetail(0.5f)) {
            return false;
        }
        copy->make();
        // The collapsed points may have moved inside the level's old bounds.
        copy->updateLimits();
    }
    return true;
}

void IModel3D::releaseElementLOD() {
    for (auto& object : objects) {
        delete object;
        object = nullptr;
    }
    replacedObjects.clear();
}

} // namespace korvum
