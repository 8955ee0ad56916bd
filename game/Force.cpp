#include "game/Force.h"

namespace korvum {

bool Force::update(float dt) {
    if (isAlive) {
        age += dt;
        if (age > maxAge) {
            die();
        }
    }
    return true;
}

bool Force::getForce(Vector4D& out, const Vector4D&, const Vector4D&) {
    out.setNull();
    return true;
}

void Force::alive() {
    age = 0.0f;
    isAlive = true;
}

void Force::die() {
    isAlive = false;
}

} // namespace korvum
