#include "game/EntityState.h"

#include "foundation/Log.h"
#include "foundation/Matrix4D.h"
#include "game/Explosion.h"
#include "game/PhysicalObject.h"
#include "network/Buffer.h"

namespace korvum {

namespace {

void place(PhysicalObject& object, const Matrix4D& placement) {
    *object.getMatrixObjectChange() = placement;
    object.changeMatrixObject();
}

// Reads whether the entity lives: a dead one dies at once, a live one is read by readLive.
template <typename ReadLive> bool readLife(Buffer& b, PhysicalObject& entity, ReadLive readLive) {
    bool alive = false;
    if (!b.get(alive)) {
        return false;
    }
    if (!alive) {
        entity.die();
        return true;
    }
    return readLive();
}

} // namespace

void EntityState::write(Buffer& b, const PhysicalObject& object) {
    if (object.isAlive) {
        b.add(*object.getMatrixObject());
    }
    b.add(object.isAlive);
}

bool EntityState::read(Buffer& b, PhysicalObject& object) {
    return readLife(b, object, [&] {
        Matrix4D placement;
        if (!b.get(placement)) {
            return false;
        }
        object.alive();
        place(object, placement);
        return true;
    });
}

void EntityState::write(Buffer& b, const Explosion& explosion) {
    if (explosion.isAlive) {
        b.add(*explosion.getMatrixObject());
        b.add(explosion.age);
    }
    b.add(explosion.isAlive);
}

bool EntityState::read(Buffer& b, Explosion& explosion) {
    return readLife(b, explosion, [&] {
        float age = 0.0f;
        Matrix4D placement;
        if (!b.get(age) || !b.get(placement)) {
            return false;
        }
        explosion.alive();
        explosion.setAge(age);
        place(explosion, placement);
        return true;
    });
}

void EntityState::writeCamera(Buffer& b, const Matrix4D& camera) {
    b.add(camera);
}

bool EntityState::readCamera(Buffer& b, Matrix4D& camera) {
    if (b.getLength() < 16 || !b.get(camera)) {
        Log() << "[Warning] server message is too short!";
        return false;
    }
    return true;
}

} // namespace korvum
