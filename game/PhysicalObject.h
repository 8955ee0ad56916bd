#pragma once

#include <array>

#include "foundation/Vector4D.h"
#include "game/Force.h"
#include "scene/IObject3D.h"

namespace korvum {

// A rigid body of the game: integrates its forces into speed and position and its torques
// into a spin, ages and dies. It is never drawn itself: its incarnation, a scene object owned
// by the world, shares this object's matrix and is shown or hidden with it.
class PhysicalObject : public IObject3D {
public:
    static constexpr int FORCE_SLOTS = 5;

    PhysicalObject() = default;
    ~PhysicalObject() override = default;

    void dump() const override;
    void changeMatrixObject() override;
    void setAge(float a) override;

    // Computes the force sum of the step into `acceleration`.
    virtual bool updateAcceleration(float dt);
    // Computes the torque of the step (divided by inertia) into `dynamicMoment`; forces with a
    // point of application are added to `acceleration` a second time.
    virtual bool updateDynamicMoment(float dt);
    virtual void alive();
    virtual void die();
    // One simulation step; always true.
    virtual bool update(float dt);

    void setIncarnation(IObject3D* o);
    void setPosition(const Vector4D& p);
    Vector4D getPosition() const;

    bool addForce(Force* f, const Vector4D& point);
    bool addForce(Force* f);
    bool removeForce(Force* f);
    // Drops dead forces from the slots and gives them back to their pool.
    void cleanForces();
    // Empties every slot without touching the forces.
    void initForces();

    bool updatePosition(float dt);
    bool updateSpeed(float dt);
    bool updateCineticMoment(float dt);
    bool updateRotation(float dt);

    bool isAlive = false;
    float age = 0.0f;
    float maxAge = 1.0f;
    Vector4D speed;
    Vector4D cineticMoment;
    Vector4D acceleration;
    Vector4D dynamicMoment;
    Vector4D rotation;
    std::array<Force*, FORCE_SLOTS> forces{};
    std::array<Vector4D, FORCE_SLOTS> forcePoints{};
    std::array<bool, FORCE_SLOTS> hasForcePoint{};
    float radius = 0.1f;
    float mass = 1.0f;
    float inertia = 1.0f;
    IObject3D* incarnation = nullptr;

private:
    // The first slot that is empty or holds a dead force (released to its pool); -1 if none.
    int takeFreeSlot();
    bool isLiveForce(int slot) const { return forces[slot] != nullptr && forces[slot]->isAlive; }
};

} // namespace korvum
