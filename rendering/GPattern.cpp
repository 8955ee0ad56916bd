#include "rendering/GPattern.h"

#include "foundation/Log.h"
#include "foundation/Vector4D.h"

using korvum::Log;

void GPattern::setPoint(const Vector4D& point) {
    x = point.x;
    y = point.y;
    z = point.z;
}

void GPattern::setNormal(const Vector4D& normal) {
    nx = normal.x;
    ny = normal.y;
    nz = normal.z;
}

void GPattern::setUV(float textureU, float textureV) {
    u = textureU;
    v = textureV;
}

void GPattern::dump() const {
    Log() << "x: " << x << " y: " << y << " z: " << z;
    Log() << "nx: " << nx << " ny: " << ny << " nz: " << nz;
}
