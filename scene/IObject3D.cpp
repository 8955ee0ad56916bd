#include "scene/IObject3D.h"

#include <iostream>

#include "foundation/Log.h"
#include "scene/Clone3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/Observer3D.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

// Scene objects are also created by class name (saved worlds, copies of compound parts).
// Referring to the factories from here links them, and so registers them, into every
// program that uses scene objects.
extern const IFactory* const sceneFactories[];
const IFactory* const sceneFactories[] = {&Shape3D::factory, &ShapeIndexed3D::factory, &Clone3D::factory,
                                          &CompoundClone3D::factory};

IObject3D::IObject3D() : matrixObject(new Matrix4D()) {
    matrixObject->setI4();
}

IObject3D::IObject3D(const IObject3D& source)
    : ISerializable(source), elementType(source.elementType), limitMin(source.limitMin),
      limitMax(source.limitMax), worldLimitMin(source.worldLimitMin), worldLimitMax(source.worldLimitMax),
      matrixObject(new Matrix4D(*source.matrixObject)), matrixChanged(source.matrixChanged),
      boundingShape(source.boundingShape) {}

IObject3D::~IObject3D() {
    releaseMatrixObject();
    releaseObserver();
}

void IObject3D::dump() const {
    Object::dump();
    Log() << "Matrix Object :";
    if (matrixObject) {
        Log() << *matrixObject;
    }
    Log() << "Min: " << limitMin << " Max: " << limitMax;
}

bool IObject3D::load(std::istream& is) {
    ISerializable::load(is);
    is >> elementType;
    return matrixObject->load(is) && !is.fail();
}

bool IObject3D::save(std::ostream& os) {
    bool result = ISerializable::save(os);
    os << elementType << std::endl;
    if (!matrixObject->save(os)) {
        return false;
    }
    return result;
}

void IObject3D::unchangeMatrixObject() {
    matrixChanged = false;
}

void IObject3D::computeBoundingBoxtoRef() {
    const Vector4D& m = limitMin;
    const Vector4D& M = limitMax;
    auto corner = [&](float x, float y, float z) { return Vector4D(x, y, z, m.w); };
    boundingShape.clear();
    // Bottom and top faces, then the two vertical diagonal planes (an X seen from above).
    boundingShape.addQuad(corner(m.x, m.y, m.z), corner(M.x, m.y, m.z), corner(M.x, m.y, M.z),
                          corner(m.x, m.y, M.z), 0.0f, false);
    boundingShape.addQuad(corner(m.x, M.y, m.z), corner(M.x, M.y, m.z), corner(M.x, M.y, M.z),
                          corner(m.x, M.y, M.z), 0.0f, false);
    boundingShape.addQuad(corner(m.x, m.y, m.z), corner(m.x, M.y, m.z), corner(M.x, M.y, M.z),
                          corner(M.x, m.y, M.z), 0.0f, false);
    boundingShape.addQuad(corner(M.x, m.y, m.z), corner(M.x, M.y, m.z), corner(m.x, M.y, M.z),
                          corner(m.x, m.y, M.z), 0.0f, false);
    boundingShape.transform(*matrixObject);
}

void IObject3D::computeWorldLimits() {
    worldLimitMin = *matrixObject * limitMin;
    worldLimitMax = *matrixObject * limitMax;
}

void IObject3D::changeMatrixObject() {
    matrixChanged = true;
    computeWorldLimits();
}

Observer3D* IObject3D::getObserver() {
    if (!observer) {
        observer = new Observer3D(this);
    }
    return observer;
}

void IObject3D::changeView(const Matrix4D&) {}

void IObject3D::supplyElements(std::list<IObject3D*>& elements, int mask) {
    if (elementType & mask) {
        elements.push_back(this);
    }
}

bool IObject3D::reduceDetail(float) {
    return false;
}

bool IObject3D::make() {
    return true;
}

bool IObject3D::isMade() const {
    return made;
}

void IObject3D::draw() {}

void IObject3D::hide() {
    visible = false;
}

void IObject3D::show() {
    visible = true;
}

void IObject3D::transform(const Matrix4D&) {}

bool IObject3D::isIntersectingBoundariesLine(const Vector4D& origin, const Vector4D& direction) {
    if (matrixChanged) {
        computeBoundingBoxtoRef();
        unchangeMatrixObject();
    }
    return boundingShape.isIntersectingBoundariesLine(origin, direction);
}

bool IObject3D::getIntersectingLine(const Vector4D&, const Vector4D&, Triangle&) {
    return false;
}

void IObject3D::updateLimits() {
    computeWorldLimits();
}

void IObject3D::setToMinPointY() {
    Vector4D p(0.0f, 0.0f, 0.0f, 0.0f);
    getMinPointY(p);
    p *= -1.0f;
    Matrix4D t;
    t.setI4();
    t.translate3D(p);
    transform(t);
}

bool IObject3D::getMinPointY(Vector4D&) const {
    return false;
}

void IObject3D::setAge(float) {}

void IObject3D::replaceMatrixObject(Matrix4D* m, bool owned) {
    if (matrixObjectOwned && matrixObject != m) {
        delete matrixObject;
    }
    matrixObject = m;
    // A linked matrix is not ours even while changeMatrixObject runs.
    matrixObjectOwned = owned;
    changeMatrixObject();
}

void IObject3D::setMatriceObjectOwned(Matrix4D* m) {
    replaceMatrixObject(m, true);
}

void IObject3D::setMatriceObjectLinked(Matrix4D* m) {
    replaceMatrixObject(m, false);
}

void IObject3D::releaseMatrixObject() {
    if (matrixObjectOwned) {
        delete matrixObject;
    }
    matrixObject = nullptr;
}

void IObject3D::releaseObserver() {
    delete observer;
    observer = nullptr;
}

void IObject3D::updateBoundaries() {
    computeBoundingBoxtoRef();
}

} // namespace korvum
