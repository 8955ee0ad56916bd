#pragma once

#include <cstddef>
#include <iosfwd>
#include <list>
#include <memory>

#include "foundation/ISerializable.h"
#include "foundation/Matrix4D.h"
#include "foundation/PoolAllocator.h"
#include "foundation/Vector4D.h"

namespace korvum {

class Triangle;
// The triangles of a shape in order; the list's nodes come from a pool (one per triangle of a model).
using TriangleList = std::list<Triangle*, PoolAllocator<Triangle*>>;

class Material;
class Shape;

// Three points with optional per-point normals and the material they are drawn with.
//
// The points are owned by the triangle while `owned` is true; an indexed shape turns it false
// when it links the triangle to its shared points, which the triangle then only refers to.
// The normals always belong to the triangle: nothing shares them, so they are freed with it
// whatever `owned` says.
class Triangle : public ISerializable {
    KORVUM_CLASS_NAME(Triangle)

    // Placeholder points (0,0,1,1), (1,0,1,1), (0,0,1,1), to be overwritten by load().
    Triangle();
    Triangle(const Vector4D& a, const Vector4D& b, const Vector4D& c);
    // Null normals leave their slots empty.
    Triangle(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Material* material,
             const Vector4D* na, const Vector4D* nb, const Vector4D* nc);
    // Adopts the three vectors without copying them (the triangle will free them).
    Triangle(Vector4D* a, Vector4D* b, Vector4D* c, const Material* material);
    // No points yet and not owning them: for an indexed shape, which links the slots to its shared
    // points. Null normals leave their slots empty.
    struct WithoutPoints {};
    Triangle(WithoutPoints, const Material* material, const Vector4D* na, const Vector4D* nb,
             const Vector4D* nc);
    // Always an owned deep copy.
    Triangle(const Triangle& other);
    Triangle& operator=(const Triangle& other);
    ~Triangle() override;

    // Triangles come from a pool of blocks of their size (see Triangle.cpp); a derived class that
    // brings no pool of its own is larger and comes from the global allocator. Sized delete: the
    // virtual destructor gives the size of the class made.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    void dump() const override;
    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;

    void copyPoints(const Vector4D* const* source);
    void copyNormals(const Vector4D* const* source);
    // Forgets the point slots without freeing them (for points linked elsewhere).
    void initializePoints();
    void releasePoints();
    void releaseNormals();
    void releasePoint(int i);
    void releaseNormal(int i);

    // The three points are pairwise different; the flag has no effect.
    bool isTriangle(bool strict = false) const;
    // One-sided: every point of this triangle equals some point of `other`.
    bool operator==(const Triangle& other) const;
    bool hasPoint(const Vector4D& point) const;
    bool hasNormals() const;
    bool setNormal(const Vector4D& point, const Vector4D& normal);
    // The normal slot of the first point equal to `point`; null when no point matches.
    Vector4D* getNormal(const Vector4D& point);
    const Vector4D* getNormal(const Vector4D& point) const;
    // Face normal (p1 - p0) x (p2 - p0), not normalised.
    Vector4D getNormal() const;
    // The same for the corners a, b, c.
    static Vector4D faceNormal(const Vector4D& a, const Vector4D& b, const Vector4D& c);

    void transform(const Matrix4D& m);
    void enlarge(float factor);
    void getLimits(Vector4D& min, Vector4D& max) const;
    Vector4D getIsoBaryCenter() const;
    // The nearest point not equal to *point (lowest index on ties), or null.
    Vector4D* getNearestExcluded(const Vector4D* point);
    // The same, with the three-dimensional distance to it (unchanged when null is returned).
    Vector4D* getNearestExcluded(const Vector4D* point, float& distance);
    // Goes on with a search for the nearest point not equal to *point over several triangles:
    // a corner replaces `nearest` when it is strictly nearer than `distance` (or nothing was found
    // yet). Over a list of triangles in order this finds what getNearestExcluded of each, the
    // first strictly nearest triangle winning, finds.
    void continueNearestExcluded(const Vector4D* point, Vector4D*& nearest, float& distance);
    // Relinks the slot that refers to oldPoint (identity); only for triangles that do not own their points.
    bool replaceLinked(Vector4D* oldPoint, Vector4D* newPoint);
    // Whether the infinite line through origin along direction crosses the triangle, edges and
    // corners included (a degenerate triangle counts as crossed).
    bool isIntersectingLine(const Vector4D& origin, const Vector4D& direction) const;

    Vector4D* getPoint(int i) { return points[i]; }
    const Vector4D* getPoint(int i) const { return points[i]; }
    const Vector4D* getPointNormal(int i) const { return normals[i].get(); }
    const Material* getMaterial() const { return material; }
    void setMaterial(const Material* newMaterial) { material = newMaterial; }
    bool isTagged() const { return tagged; }
    void setTagged(bool value) { tagged = value; }
    bool isOwned() const { return owned; }
    // Marks the points as belonging to someone else (or back); the slots are not touched.
    void setOwned(bool value) { owned = value; }
    // Puts a point owned elsewhere in slot i; whatever the slot held is forgotten, not freed.
    void linkPoint(int i, Vector4D* shared) { points[i] = shared; }

private:
    friend class Shape;

    void assignPoint(int i, const Vector4D& value);
    void assignNormal(int i, const Vector4D& value);

    // The flags first: they fill the room the base leaves after its own flags.
    bool tagged = false;
    bool owned = true;
    Vector4D* points[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<Vector4D> normals[3];
    const Material* material = nullptr;
    // The shape whose list holds the triangle and its place there, kept by that shape (never
    // copied), so that the shape finds it without a table of its own.
    const Shape* holder = nullptr;
    TriangleList::iterator place;
};

} // namespace korvum
