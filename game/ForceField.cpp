#include "game/ForceField.h"

namespace korvum {

bool ForceField::getForce(Vector4D& out, const Vector4D&, const Vector4D&) {
    out = baseForce;
    return true;
}

} // namespace korvum
