#pragma once

#include "geometry/Triangle.h"

namespace korvum {

class Shape;

// A triangle with a UV map coordinate per point (x and y of each map coordinate).
// The map coordinates always belong to the triangle. Saved and loaded as a plain triangle.
class TriangleTextured : public Triangle {
    KORVUM_CLASS_NAME(TriangleTextured)

    // Null normals or map coordinates leave their slots empty.
    TriangleTextured(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Material* material,
                     const Vector4D* na, const Vector4D* nb, const Vector4D* nc, const Vector4D* ua,
                     const Vector4D* ub, const Vector4D* uc);
    ~TriangleTextured() override;

    // From a pool of blocks of their own size, as triangles.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    void dump() const override;

    // Empties the three slots (their coordinates belong to the triangle and go with them).
    void initializeMapCoords();
    // An empty source slot empties the slot; a given one is copied in.
    void copyMapCoords(const Vector4D* const* source);
    void releaseMapCoords();
    void releaseMapCoord(int i);
    const Vector4D* getMapCoord(int i) const { return mapCoords[i].get(); }

    // Adds the quad a-b-c-d to the shape as the textured triangles (a, b, c) and (a, c, d).
    // No degenerate-corner test; the flag has no effect.
    static void addShapeQuad(Shape* shape, const Vector4D& a, const Vector4D& b, const Vector4D& c,
                             const Vector4D& d, const Material* material, bool flag, const Vector4D* na,
                             const Vector4D* nb, const Vector4D* nc, const Vector4D* nd, const Vector4D* ua,
                             const Vector4D* ub, const Vector4D* uc, const Vector4D* ud);

private:
    std::unique_ptr<Vector4D> mapCoords[3];
};

} // namespace korvum
