#include "foundation/Box.h"

namespace korvum {

Box::Box(const Vector4D& a, const Vector4D& b) : min(a), max(a) {
    min.minimize(b);
    max.maximize(b);
}

bool Box::isIn(const Vector4D& p) const {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z && p.z <= max.z;
}

} // namespace korvum
