#include "scene/Compound3D.h"

#include "foundation/Log.h"
#include "geometry/Triangle.h"
#include "scene/Joint3D.h"

namespace korvum {

Compound3D::Compound3D() = default;

Compound3D::Compound3D(const Compound3D& source) : IObject3D(source) {
    copyComponentJoints(source);
}

Compound3D::~Compound3D() {
    releaseComponentJoints();
}

void Compound3D::dump() const {
    IObject3D::dump();
    for (const auto& [name, joint] : joints) {
        Log() << name;
        joint->dump();
    }
}

void Compound3D::storeJoint(const std::string& name, Joint3D* joint) {
    auto [position, inserted] = joints.try_emplace(name, joint);
    if (!inserted) {
        // Clones may still draw the replaced joint's part: it is kept until the joints are
        // released. A part added again under its own name stays with the new joint only.
        Joint3D* replaced = position->second;
        if (replaced->getComponent() == joint->getComponent()) {
            replaced->setComponent(nullptr);
        }
        replacedJoints.emplace_back(replaced);
        position->second = joint;
    }
}

void Compound3D::addJoinedComponent(IObject3D* component, const std::string& name) {
    storeJoint(name, new Joint3D(component));
    updateLimits();
}

void Compound3D::addJoinedComponent(IObject3D* component) {
    addJoinedComponent(component, "<Base>" + std::to_string(baseCount));
    ++baseCount;
    updateLimits();
}

void Compound3D::copyComponentJoints(const Compound3D& source) {
    for (const auto& [name, joint] : source.joints) {
        storeJoint(name, new Joint3D(*joint));
    }
    changeMatrixObject();
}

void Compound3D::update() {
    for (const auto& entry : joints) {
        entry.second->update(*matrixObject);
    }
}

void Compound3D::changeMatrixObject() {
    IObject3D::changeMatrixObject();
    update();
}

void Compound3D::supplyElements(std::list<IObject3D*>& elements, int mask) {
    for (const auto& entry : joints) {
        entry.second->supplyElements(elements, mask);
    }
}

bool Compound3D::reduceDetail(float factor) {
    bool result = true;
    for (const auto& entry : joints) {
        if (!entry.second->reduceDetail(factor)) {
            result = false;
        }
    }
    return result;
}

bool Compound3D::make() {
    for (const auto& entry : joints) {
        if (!entry.second->make()) {
            return false;
        }
    }
    return true;
}

void Compound3D::draw() {
    if (!visible) {
        return;
    }
    for (const auto& entry : joints) {
        entry.second->draw();
    }
}

void Compound3D::transform(const Matrix4D& m) {
    for (const auto& entry : joints) {
        entry.second->transform(m);
    }
}

bool Compound3D::getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) {
    bool found = false;
    float bestDistance = 0.0f;
    for (const auto& entry : joints) {
        IObject3D* part = entry.second->getComponent();
        Triangle hit;
        if (!part || !part->getIntersectingLine(origin, direction, hit)) {
            continue;
        }
        const float distance = (hit.getIsoBaryCenter() - origin).norm3D();
        if (!found || distance < bestDistance) {
            out = hit;
            bestDistance = distance;
            found = true;
        }
    }
    return found;
}

void Compound3D::updateLimits() {
    if (joints.empty()) {
        return;
    }
    bool first = true;
    for (const auto& entry : joints) {
        Joint3D* joint = entry.second;
        joint->updateLimits();
        if (first) {
            limitMin = joint->limitMin;
            limitMax = joint->limitMax;
            first = false;
        } else {
            limitMin.minimize(joint->limitMin);
            limitMax.maximize(joint->limitMax);
        }
    }
    IObject3D::updateLimits();
}

bool Compound3D::getMinPointY(Vector4D& point) const {
    bool found = false;
    for (const auto& entry : joints) {
        Vector4D lowest = point;
        entry.second->getMinPointY(lowest);
        if (!found || lowest.y < point.y) {
            point = lowest;
        }
        found = true;
    }
    return found;
}

void Compound3D::releaseComponentJoints() {
    for (const auto& entry : joints) {
        delete entry.second;
    }
    joints.clear();
    replacedJoints.clear();
}

} // namespace korvum
