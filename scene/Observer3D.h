#pragma once

#include "foundation/Observer.h"

namespace korvum {

class IObject3D;

// Tells its scene object that a matrix it depends on changed (events 2 and 4).
class Observer3D : public Observer {
    KORVUM_CLASS_NAME(Observer3D)

    explicit Observer3D(IObject3D* owner);
    ~Observer3D() override = default;

    void onNotify(Object* source, int event) override;

    IObject3D* getOwner() const { return owner; }

private:
    IObject3D* owner;
};

} // namespace korvum
