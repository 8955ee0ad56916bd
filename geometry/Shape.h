#pragma once

#include <cstddef>
#include <iosfwd>
#include <list>
#include <memory>

#include "foundation/ISerializable.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "geometry/Triangle.h"

namespace korvum {

class Material;

// An ordered list of triangles that the shape owns (a triangle soup). The order is the order
// of insertion; it is the GPU vertex order, the tie-break order of the searches and the save order.
class Shape : public ISerializable {
    KORVUM_CLASS_NAME(Shape)

    using TriangleList = korvum::TriangleList;

    Shape() = default;
    // Deep copy made of plain triangles (map coordinates are not copied).
    Shape(const Shape& other);
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;

    void dump() const override;
    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;

    // One-sided triangle equality (Triangle::operator==) against every triangle.
    virtual bool hasTriangle(const Triangle& t) const;
    // Takes ownership of t. A null triangle, or one already in the shape, is ignored.
    virtual void addTriangle(Triangle* t);
    // Unlinks t (identity) without destroying it; the caller owns it again.
    virtual bool removeTriangle(Triangle* t);
    virtual void transform(const Matrix4D& m);
    // Scales x, y and z about the origin through transform().
    virtual void enlarge(float factor);
    virtual void clear();
    virtual bool getLimits(Vector4D& min, Vector4D& max) const;
    virtual bool getMinPointY(Vector4D& point) const;
    virtual bool isIntersectingBoundariesLine(const Vector4D& origin, const Vector4D& direction) const;
    // The nearest front-facing triangle crossed by the line ahead of origin, copied into out.
    virtual bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) const;

    // Appends a plain owned copy of each listed triangle through addTriangle.
    void copyTriangles(const TriangleList& source);
    void releaseTriangles();
    // Moves the triangles of source that use material m (identity) to the end of this shape.
    void drainShapeOfMaterial(Shape* source, const Material* m);
    // Same count and the triangles can be paired one to one with Triangle::operator==.
    bool operator==(const Shape& other) const;

    // Adds the quad a-b-c-d as one triangle when two consecutive corners coincide, else two.
    // The flag has no effect.
    void addQuad(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d,
                 const Material* material, bool flag, const Vector4D* na, const Vector4D* nb,
                 const Vector4D* nc, const Vector4D* nd);
    // The same without material and normals; the two extra arguments have no effect.
    void addQuad(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d, float unused,
                 bool flag);

    // The unit cube [0, 1]^3 as twelve triangles.
    static std::unique_ptr<Shape> generateCube();

    const TriangleList& getTriangles() const { return triangles; }
    std::size_t getTriangleCount() const { return triangles.size(); }
    bool isEmpty() const { return triangles.empty(); }
    // Whether t itself (identity) is in the list.
    bool containsTriangle(const Triangle* t) const { return t != nullptr && t->holder == this; }

protected:
    // How many triangles were ever unlinked from the list, whoever unlinked them.
    std::size_t getUnlinkCount() const { return unlinkCount; }
    // Appends t as it is (no merging), taking ownership.
    void appendTriangle(Triangle* t);
    // Removes t from the list only; false when t is not in it.
    bool unlinkTriangle(Triangle* t);

private:
    // Each triangle in the list knows its place there, so that removal by identity does not scan it.
    TriangleList triangles;
    std::size_t unlinkCount = 0;
};

} // namespace korvum
