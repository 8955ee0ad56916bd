#include "game/Fusion.h"

namespace korvum {

Fusion::Fusion() {
    maxAge = 1.0e23f;
}

bool Fusion::update(float dt) {
    PhysicalObject::update(dt);
    incarnation->setAge(age);
    return true;
}

} // namespace korvum
