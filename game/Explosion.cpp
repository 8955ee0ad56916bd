#include "game/Explosion.h"

namespace korvum {

void Explosion::alive() {
    Vector4D position = getPosition();
    matrixObject->setI4();
    setPosition(position);
    PhysicalObject::alive();
}

bool Explosion::update(float dt) {
    if (isAlive) {
        Vector4D position = getPosition();
        const float k = age * 10.0f + 1.0f;
        const float scale = (1.0f - 1.0f / (k * k)) * 500.0f;
        matrixObject->setI4();
        matrixObject->enlarge(scale);
        setPosition(position);
        incarnation->setAge(age);
    }
    return PhysicalObject::update(dt);
}

} // namespace korvum
