#include "scene/CompoundClone3D.h"

#include "scene/CompoundShallow3D.h"
#include "scene/IModel3D.h"
#include "scene/Joint3D.h"
#include "scene/ModelManager.h"

namespace korvum {

IFactory CompoundClone3D::factory(CompoundClone3D::className, &CompoundClone3D::create,
                                  &CompoundClone3D::createCopy);

CompoundClone3D::CompoundClone3D() = default;

CompoundClone3D::CompoundClone3D(Compound3D& compound)
    : shallow(std::make_unique<CompoundShallow3D>(compound)) {
    adoptFirstPartProgram();
    limitMin = shallow->limitMin;
    limitMax = shallow->limitMax;
    IObject3D::updateLimits();
}

CompoundClone3D::CompoundClone3D(const CompoundClone3D& source) : IClone3D(source) {
    // A shallow compound of its own, from the model object of the same level.
    setModel(model);
}

CompoundClone3D::~CompoundClone3D() = default;

ISerializable* CompoundClone3D::create() {
    return new CompoundClone3D();
}

ISerializable* CompoundClone3D::createCopy(const ISerializable& source) {
    return new CompoundClone3D(dynamic_cast<const CompoundClone3D&>(source));
}

bool CompoundClone3D::load(std::istream& is) {
    bool result = IClone3D::load(is);
    changeMatrixObject();
    return result;
}

void CompoundClone3D::cloneShallow(Compound3D& compound) {
    shallow = std::make_unique<CompoundShallow3D>(compound);
    adoptFirstPartProgram();
    updateLimits();
    // The new parts follow this clone's current matrix at once.
    changeMatrixObject();
}

void CompoundClone3D::adoptFirstPartProgram() {
    if (shaderProgram || !shallow) {
        return;
    }
    for (const auto& entry : shallow->getJoints()) {
        if (auto* part = dynamic_cast<Object3D*>(entry.second->getComponent())) {
            setShaderProgram(part->getShaderProgram());
            return;
        }
    }
}

void CompoundClone3D::releaseCompoundShallow() {
    shallow.reset();
}

void CompoundClone3D::setModel(IModel3D* m) {
    IClone3D::setModel(m);
    if (!m) {
        return;
    }
    IObject3D* object = m->getObject(lod);
    if (object && std::string(object->getInstanceClassName()) == Compound3D::getClassName()) {
        cloneShallow(*static_cast<Compound3D*>(object));
    }
}

bool CompoundClone3D::linkModel(const std::string& name) {
    IModel3D* found = ModelManager::getInstance()->getModel(name);
    setModel(found);
    return found != nullptr;
}

void CompoundClone3D::changeMatrixObject() {
    IObject3D::changeMatrixObject();
    if (shallow) {
        *shallow->getMatrixObjectChange() = *matrixObject;
        shallow->changeMatrixObject();
    }
}

void CompoundClone3D::updateLimits() {
    if (shallow) {
        shallow->updateLimits();
        limitMin = shallow->limitMin;
        limitMax = shallow->limitMax;
    }
    IObject3D::updateLimits();
}

void CompoundClone3D::draw() {
    if (shallow && visible) {
        shallow->draw();
    }
}

bool CompoundClone3D::getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) {
    return shallow && shallow->getIntersectingLine(origin, direction, out);
}

void CompoundClone3D::supplyElements(std::list<IObject3D*>& elements, int mask) {
    if (shallow) {
        shallow->supplyElements(elements, mask);
    }
}

} // namespace korvum
