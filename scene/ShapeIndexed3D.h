#pragma once

#include "scene/Shape3D.h"

namespace korvum {

class ShapeIndexed;

// The drawable form of an indexed shape: one vertex per shared point with a normal
// averaged over its triangles, so surfaces draw smooth and can lose detail.
class ShapeIndexed3D : public Shape3D {
    KORVUM_CLASS_NAME(ShapeIndexed3D)

    ShapeIndexed3D();
    explicit ShapeIndexed3D(ShapeIndexed* shape);
    // The copy gets its own re-indexed copy of the source's indexed shape.
    ShapeIndexed3D(const ShapeIndexed3D& source);
    ~ShapeIndexed3D() override;

    static ISerializable* create();
    static ISerializable* createCopy(const ISerializable& source);

    void dump() const override;
    bool reduceDetail(float factor) override;
    bool make() override;
    // Refuses a shape that is not indexed.
    void setShape(Shape* shape) override;
    void drainShapeOfMaterial(Shape* source, const Material* material) override;
    // The back-to-front order rewrites flat arrays (three vertices per triangle); shared
    // vertices cannot be reordered that way, so it is refused.
    bool reorganize(const Matrix4D& view) override;

    ShapeIndexed* getShapeIndexed() const { return shapeIndexed; }

    // Registers "ShapeIndexed3D" with the factory manager.
    static IFactory factory;

private:
    ShapeIndexed* shapeIndexed = nullptr;
};

} // namespace korvum
