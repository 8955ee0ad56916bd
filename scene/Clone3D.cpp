#include "scene/Clone3D.h"

#include "foundation/Log.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "rendering/GLBaseStructure.h"
#include "scene/IModel3D.h"
#include "scene/ModelManager.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

IFactory Clone3D::factory(Clone3D::className, &Clone3D::create, &Clone3D::createCopy);

Clone3D::Clone3D() = default;

Clone3D::Clone3D(const Clone3D& source) : IClone3D(source), motherName(source.motherName) {
    if (source.mother) {
        mother = source.mother;
        forgetSharedStructure();
        releaseStructure();
        structure = mother->getStructure();
    }
}

Clone3D::~Clone3D() {
    forgetSharedStructure();
}

ISerializable* Clone3D::create() {
    return new Clone3D();
}

ISerializable* Clone3D::createCopy(const ISerializable& source) {
    return new Clone3D(dynamic_cast<const Clone3D&>(source));
}

void Clone3D::forgetSharedStructure() {
    if (mother && structure == mother->getStructure()) {
        structure = nullptr;
    }
}

void Clone3D::setMother(Shape3D* m) {
    forgetSharedStructure();
    mother = m;
    updateLimits();
    if (!m) {
        return;
    }
    if (!shaderProgram) {
        setShaderProgram(m->getShaderProgram());
    }
    if (!texture) {
        setTexture(m->getTexture());
    }
    motherName.clear();
    // The clone draws the mother's buffers and needs none of its own.
    releaseStructure();
    structure = m->getStructure();
}

void Clone3D::setModel(IModel3D* m) {
    IClone3D::setModel(m);
    if (!m) {
        return;
    }
    IObject3D* object = m->getObject(lod);
    if (!object) {
        return;
    }
    const std::string kind = object->getInstanceClassName();
    if (kind == Shape3D::getClassName() || kind == ShapeIndexed3D::getClassName()) {
        setMother(static_cast<Shape3D*>(object));
    }
}

bool Clone3D::linkModel(const std::string& name) {
    IModel3D* found = ModelManager::getInstance()->getModel(name);
    setModel(found);
    return found != nullptr;
}

std::string Clone3D::getMotherName() const {
    return mother ? mother->name : motherName;
}

void Clone3D::updateLimits() {
    if (mother) {
        limitMin = mother->limitMin;
        limitMax = mother->limitMax;
    }
    computeWorldLimits();
}

bool Clone3D::getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) {
    Matrix4D inverse;
    if (!matrixObject->invert(inverse)) {
        Log() << "[Error] clone3D Matrix not invertible ?";
        return false;
    }
    if (!mother || !mother->getShape()) {
        return false;
    }
    Vector4D localOrigin = origin;
    Vector4D localDirection = direction;
    localOrigin *= inverse;
    localDirection *= inverse;
    if (!mother->getShape()->getIntersectingLine(localOrigin, localDirection, out)) {
        return false;
    }
    out.transform(*matrixObject);
    return true;
}

} // namespace korvum
