#include "scene/Joint3D.h"

#include "foundation/FactoryManager.h"
#include "foundation/Log.h"

namespace korvum {

Joint3D::Joint3D() = default;

Joint3D::Joint3D(IObject3D* c) : component(c) {}

Joint3D::Joint3D(const Joint3D& source) : IObject3D(source) {
    if (source.component) {
        ISerializable* copy = FactoryManager::getInstance()->createObject(*source.component);
        component = dynamic_cast<IObject3D*>(copy);
        if (!component) {
            delete copy;
        }
    }
}

Joint3D::Joint3D(const Joint3D& source, IObject3D* c) : IObject3D(source), component(c) {}

Joint3D::~Joint3D() {
    releaseComponent();
}

void Joint3D::dump() const {
    Log() << "Joint transformation Matrix: " << matrixObject->rowsText();
    if (component) {
        component->dump();
    }
}

void Joint3D::computeWorldLimits() {}

void Joint3D::supplyElements(std::list<IObject3D*>& elements, int mask) {
    if (component) {
        component->supplyElements(elements, mask);
    }
}

bool Joint3D::reduceDetail(float factor) {
    return component && component->reduceDetail(factor);
}

bool Joint3D::make() {
    return component && component->make();
}

void Joint3D::draw() {
    if (visible && component) {
        component->draw();
    }
}

void Joint3D::transform(const Matrix4D& m) {
    if (component) {
        component->transform(*matrixObject * m);
    }
}

void Joint3D::updateLimits() {
    if (component) {
        component->updateLimits();
        limitMin = *matrixObject * component->limitMin;
        limitMax = *matrixObject * component->limitMax;
    }
    IObject3D::updateLimits();
}

bool Joint3D::getMinPointY(Vector4D& point) const {
    return component && component->getMinPointY(point);
}

void Joint3D::update(const Matrix4D& parent) {
    if (component) {
        *component->getMatrixObjectChange() = parent * (*matrixObject);
    }
}

void Joint3D::setComponent(IObject3D* c) {
    if (c != component) {
        delete component;
    }
    component = c;
}

void Joint3D::releaseComponent() {
    delete component;
    component = nullptr;
}

} // namespace korvum
