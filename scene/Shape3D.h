#pragma once

#include <string>
#include <vector>

#include "foundation/IFactory.h"
#include "scene/Object3D.h"

namespace korvum {

class Material;
class Shape;

// The drawable form of a Shape: every triangle gets three vertices of its own and one
// flat normal (plus UVs when the triangles are textured).
class Shape3D : public Object3D {
    KORVUM_CLASS_NAME(Shape3D)

    // One triangle of the back-to-front order.
    struct Index {
        int32_t triangle;
        float distance;
    };

    Shape3D();
    explicit Shape3D(Shape* shape);
    explicit Shape3D(const Object3D& source);
    // A deep copy of the shape (map coordinates are not carried); the name starts empty.
    Shape3D(const Shape3D& source);
    ~Shape3D() override;

    static ISerializable* create();
    static ISerializable* createCopy(const ISerializable& source);

    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;
    bool make() override;
    void transform(const Matrix4D& m) override;
    bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) override;
    void updateLimits() override;
    bool getMinPointY(Vector4D& point) const override;

    virtual void setShape(Shape* shape);
    virtual void drainShapeOfMaterial(Shape* source, const Material* material);
    virtual bool reorganize(const Matrix4D& view);
    virtual bool clear();

    void releaseShape();
    void setIndicesCanChanged();
    void setVerticesCanChanged();
    static bool compareIndexes(const Index& a, const Index& b);

    Shape* getShape() const { return shape; }
    bool isTextured() const { return textured; }

    std::string name;

    // Registers "Shape3D" with the factory manager.
    static IFactory factory;

protected:
    // Frees the current shape and takes s, without the indexed-shape checks of subclasses.
    void replaceShape(Shape* s);

    Shape* shape = nullptr;
    std::vector<Index> depthOrder;
    bool textured = false;
};

} // namespace korvum
