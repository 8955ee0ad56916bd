#include "geometry/TriangleTextured.h"

#include "foundation/BlockPool.h"
#include "foundation/Log.h"
#include "geometry/Shape.h"

namespace korvum {

void* TriangleTextured::operator new(std::size_t bytes) {
    return poolOf<TriangleTextured>().allocate(bytes);
}

void TriangleTextured::operator delete(void* block, std::size_t bytes) {
    poolOf<TriangleTextured>().deallocate(block, bytes);
}

TriangleTextured::TriangleTextured(const Vector4D& a, const Vector4D& b, const Vector4D& c,
                                   const Material* material, const Vector4D* na, const Vector4D* nb,
                                   const Vector4D* nc, const Vector4D* ua, const Vector4D* ub,
                                   const Vector4D* uc)
    : Triangle(a, b, c, material, na, nb, nc) {
    const Vector4D* given[3] = {ua, ub, uc};
    copyMapCoords(given);
}

TriangleTextured::~TriangleTextured() {
    releaseMapCoords();
}

void TriangleTextured::dump() const {
    Triangle::dump();
    Log() << "UV";
    for (const auto& coord : mapCoords) {
        if (coord) {
            Log() << *coord;
        }
    }
}

void TriangleTextured::initializeMapCoords() {
    for (auto& coord : mapCoords) {
        coord.reset();
    }
}

void TriangleTextured::copyMapCoords(const Vector4D* const* source) {
    for (int i = 0; i < 3; ++i) {
        if (source[i] == nullptr) {
            mapCoords[i].reset();
        } else if (mapCoords[i]) {
            *mapCoords[i] = *source[i];
        } else {
            mapCoords[i] = std::make_unique<Vector4D>(*source[i]);
        }
    }
}

void TriangleTextured::releaseMapCoords() {
    initializeMapCoords();
}

void TriangleTextured::releaseMapCoord(int i) {
    mapCoords[i].reset();
}

void TriangleTextured::addShapeQuad(Shape* shape, const Vector4D& a, const Vector4D& b, const Vector4D& c,
                                    const Vector4D& d, const Material* material, bool, const Vector4D* na,
                                    const Vector4D* nb, const Vector4D* nc, const Vector4D* nd,
                                    const Vector4D* ua, const Vector4D* ub, const Vector4D* uc,
                                    const Vector4D* ud) {
    shape->addTriangle(new TriangleTextured(a, b, c, material, na, nb, nc, ua, ub, uc));
    shape->addTriangle(new TriangleTextured(a, c, d, material, na, nc, nd, ua, uc, ud));
}

} // namespace korvum
