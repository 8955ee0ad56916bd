#include "game/ForceBlow.h"

namespace korvum {

void ForceBlow::setBaseForce(const Vector4D& direction, float s) {
    baseForce = direction;
    baseForce.normalize3D();
    strength = s;
}

bool ForceBlow::getForce(Vector4D& out, const Vector4D&, const Vector4D&) {
    if (maxAge == 0.0f) {
        return false;
    }
    out = baseForce * ((1.0f - age / maxAge) * strength);
    return true;
}

} // namespace korvum
