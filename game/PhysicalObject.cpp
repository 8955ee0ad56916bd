#include "game/PhysicalObject.h"

#include "foundation/Log.h"

namespace korvum {

void PhysicalObject::dump() const {
    Log() << "speed " << speed;
}

void PhysicalObject::changeMatrixObject() {
    // The body itself is never drawn: only its incarnation needs new world limits.
    matrixChanged = true;
    if (incarnation != nullptr) {
        incarnation->changeMatrixObject();
    }
}

void PhysicalObject::setAge(float a) {
    age = a;
    incarnation->setAge(a);
}

void PhysicalObject::setIncarnation(IObject3D* o) {
    if (o == nullptr) {
        return;
    }
    incarnation = o;
    o->setMatriceObjectLinked(matrixObject);
}

void PhysicalObject::setPosition(const Vector4D& p) {
    matrixObject->setPosition(p);
}

Vector4D PhysicalObject::getPosition() const {
    return matrixObject->getPosition();
}

void PhysicalObject::alive() {
    age = 0.0f;
    isAlive = true;
    incarnation->show();
}

void PhysicalObject::die() {
    isAlive = false;
    incarnation->hide();
}

int PhysicalObject::takeFreeSlot() {
    for (int slot = 0; slot < FORCE_SLOTS; ++slot) {
        if (forces[slot] == nullptr) {
            return slot;
        }
        if (!forces[slot]->isAlive) {
            forces[slot]->available = true;
            forces[slot] = nullptr;
            return slot;
        }
    }
    return -1;
}

bool PhysicalObject::addForce(Force* f, const Vector4D& point) {
    int slot = takeFreeSlot();
    if (slot < 0) {
        return false;
    }
    forces[slot] = f;
    forcePoints[slot] = point;
    hasForcePoint[slot] = true;
    return true;
}

bool PhysicalObject::addForce(Force* f) {
    int slot = takeFreeSlot();
    if (slot < 0) {
        return false;
    }
    forces[slot] = f;
    hasForcePoint[slot] = false;
    return true;
}

bool PhysicalObject::removeForce(Force* f) {
    for (int slot = 0; slot < FORCE_SLOTS; ++slot) {
        if (forces[slot] == f) {
            forces[slot] = nullptr;
            hasForcePoint[slot] = false;
            return true;
        }
    }
    return false;
}

void PhysicalObject::cleanForces() {
    for (Force*& force : forces) {
        if (force != nullptr && !force->isAlive) {
            force->available = true;
            force = nullptr;
        }
    }
}

void PhysicalObject::initForces() {
    forces.fill(nullptr);
    hasForcePoint.fill(false);
}

bool PhysicalObject::update(float dt) {
    cleanForces();
    if (!isAlive) {
        return true;
    }
    age += dt;
    if (age > maxAge) {
        die();
        if (!isAlive) {
            return true;
        }
    }
    updateAcceleration(dt);
    updateDynamicMoment(dt);
    updatePosition(dt);
    updateRotation(dt);
    updateSpeed(dt);
    updateCineticMoment(dt);
    changeMatrixObject();
    return true;
}

bool PhysicalObject::updateAcceleration(float) {
    acceleration.setNull();
    Vector4D position = getPosition();
    for (int slot = 0; slot < FORCE_SLOTS; ++slot) {
        if (!isLiveForce(slot)) {
            continue;
        }
        Vector4D force;
        Vector4D currentSpeed = speed;
        if (forces[slot]->getForce(force, position, currentSpeed)) {
            acceleration += force;
        }
    }
    acceleration.w = 0.0f;
    return true;
}

bool PhysicalObject::updateDynamicMoment(float) {
    dynamicMoment.setNull();
    const float k = 1.0f / inertia;
    Vector4D position = getPosition();
    for (int slot = 0; slot < FORCE_SLOTS; ++slot) {
        if (!isLiveForce(slot) || !hasForcePoint[slot]) {
            continue;
        }
        Vector4D force;
        Vector4D currentSpeed = speed;
        if (!forces[slot]->getForce(force, position, currentSpeed)) {
            continue;
        }
        acceleration += force;
        Vector4D lever = forcePoints[slot] - position;
        dynamicMoment += lever.pvect3D(force) * k;
    }
    dynamicMoment.w = 0.0f;
    return true;
}

bool PhysicalObject::updatePosition(float dt) {
    Vector4D p = getPosition();
    const float c = static_cast<float>(static_cast<double>(dt) * dt * 0.5 / mass);
    p = p + speed * dt + acceleration * c;
    p.w = 1.0f;
    setPosition(p);
    return true;
}

bool PhysicalObject::updateRotation(float dt) {
    if (cineticMoment.isNull()) {
        return true;
    }
    rotation = cineticMoment * (dt / inertia);
    if (!rotation.isNull()) {
        matrixObject->rotRLocal(rotation);
    }
    return true;
}

bool PhysicalObject::updateSpeed(float dt) {
    speed += acceleration * (dt / mass);
    speed.w = 0.0f;
    return true;
}

bool PhysicalObject::updateCineticMoment(float dt) {
    cineticMoment += dynamicMoment * dt;
    return true;
}

} // namespace korvum
