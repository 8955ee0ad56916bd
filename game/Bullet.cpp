#include "game/Bullet.h"

#include "foundation/Log.h"

namespace korvum {

void Bullet::dump() const {
    Log() << "speed " << speed;
}

bool Bullet::update(float dt) {
    return PhysicalObject::update(dt);
}

bool Bullet::fire(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up) {
    Matrix4D& m = *matrixObject;
    m.setI4();
    Vector4D direction = velocity;
    direction.normalize3D();
    Vector4D side = up.pvect3D(direction);
    m.setColumn(0, side);
    m.setColumn(1, direction);
    alive();
    speed = velocity;
    setPosition(origin);
    incarnation->show();
    // The drawn laser's world limits follow at once, so culling sees it before its first step.
    changeMatrixObject();
    return true;
}

} // namespace korvum
