#pragma once

#include "foundation/Object.h"
#include "foundation/Vector4D.h"

namespace korvum {

// A force acting on a physical object; the base class is the null force.
// Forces are aged by their owner (the game), not by the bodies that hold them.
class Force : public Object {
    KORVUM_CLASS_NAME(Force)

    Force() = default;
    ~Force() override = default;

    // Ages a live force by dt and kills it once its age passes maxAge.
    virtual bool update(float dt);
    // The force on a body at position moving with speed; false leaves out untouched.
    virtual bool getForce(Vector4D& out, const Vector4D& position, const Vector4D& speed);
    virtual void alive();
    virtual void die();

    void setAge(float a) { age = a; }

    float age = 0.0f;
    bool isAlive = false;
    float maxAge = 1.0f;
};

} // namespace korvum
