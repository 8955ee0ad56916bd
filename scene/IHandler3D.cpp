#include "scene/IHandler3D.h"

#include "foundation/Log.h"

namespace korvum {

IHandler3D::IHandler3D() = default;

IHandler3D::~IHandler3D() {
    if (ownsRepresentatives) {
        releaseRepresentatives();
    }
}

void IHandler3D::changeMatrixObject() {
    if (current) {
        *current->getMatrixObjectChange() = *matrixObject;
        current->changeMatrixObject();
    }
    IObject3D::changeMatrixObject();
}

bool IHandler3D::make() {
    made = false;
    return false;
}

bool IHandler3D::isMade() const {
    return current ? current->isMade() : made;
}

void IHandler3D::draw() {
    if (visible && current) {
        current->draw();
    }
}

bool IHandler3D::setLOD(int16_t level) {
    if (level < 0 || level >= LEVELS) {
        Log() << "[ERROR] lod of IHandler3D out of range: " << level;
        return false;
    }
    lod = level;
    adaptCurrent();
    return true;
}

void IHandler3D::setRepresentative(int16_t level, IObject3D* representative) {
    if (level >= LEVELS) {
        Log() << "[ERROR] representative lod of IHandler3D over range";
        return;
    }
    if (level < 0) {
        Log() << "[ERROR] representative lod of IHandler3D under range";
        return;
    }
    representatives[level] = representative;
    adaptCurrent();
}

IObject3D* IHandler3D::getRepresentative(int16_t level) const {
    if (level < 0 || level >= LEVELS) {
        return nullptr;
    }
    return representatives[level];
}

void IHandler3D::adaptCurrent() {
    if (representatives[lod] != current) {
        current = representatives[lod];
        changeMatrixObject();
    }
}

void IHandler3D::initRepresentatives() {
    representatives.fill(nullptr);
    current = nullptr;
}

void IHandler3D::removeRepresentative(IObject3D* representative) {
    for (auto& slot : representatives) {
        if (slot == representative) {
            slot = nullptr;
        }
    }
    if (current == representative) {
        current = nullptr;
    }
}

void IHandler3D::releaseRepresentatives() {
    for (auto& slot : representatives) {
        IObject3D* representative = slot;
        if (!representative) {
            continue;
        }
        removeRepresentative(representative);
        delete representative;
    }
}

} // namespace korvum
