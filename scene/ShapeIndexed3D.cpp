#include "scene/ShapeIndexed3D.h"

#include <string>

#include "foundation/Log.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/ShapeNode.h"
#include "geometry/Triangle.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/GPattern.h"

namespace korvum {

namespace {

ShapeIndexed* asIndexed(Shape* s) {
    if (s && std::string(s->getInstanceClassName()) == ShapeIndexed::getClassName()) {
        return static_cast<ShapeIndexed*>(s);
    }
    return nullptr;
}

} // namespace

IFactory ShapeIndexed3D::factory(ShapeIndexed3D::className, &ShapeIndexed3D::create,
                                 &ShapeIndexed3D::createCopy);

ShapeIndexed3D::ShapeIndexed3D() = default;

ShapeIndexed3D::ShapeIndexed3D(ShapeIndexed* s) {
    shapeIndexed = asIndexed(s);
    replaceShape(shapeIndexed);
}

ShapeIndexed3D::ShapeIndexed3D(const ShapeIndexed3D& source) : Shape3D(static_cast<const Object3D&>(source)) {
    if (source.shapeIndexed) {
        shapeIndexed = new ShapeIndexed(*source.shapeIndexed, 1.0f);
        shape = shapeIndexed;
    }
}

ShapeIndexed3D::~ShapeIndexed3D() {
    shapeIndexed = nullptr;
}

ISerializable* ShapeIndexed3D::create() {
    return new ShapeIndexed3D();
}

ISerializable* ShapeIndexed3D::createCopy(const ISerializable& source) {
    return new ShapeIndexed3D(dynamic_cast<const ShapeIndexed3D&>(source));
}

void ShapeIndexed3D::dump() const {
    IObject3D::dump();
    if (shapeIndexed) {
        shapeIndexed->dump();
    }
}

bool ShapeIndexed3D::reduceDetail(float factor) {
    return shapeIndexed && shapeIndexed->reduceDetail(factor);
}

void ShapeIndexed3D::setShape(Shape* s) {
    ShapeIndexed* indexed = asIndexed(s);
    if (s && !indexed) {
        return;
    }
    shapeIndexed = indexed;
    replaceShape(indexed);
}

void ShapeIndexed3D::drainShapeOfMaterial(Shape* source, const Material* material) {
    // The drained triangles are re-indexed so that the object can show them.
    Shape drained;
    drained.drainShapeOfMaterial(source, material);
    setShape(new ShapeIndexed(drained, 1.0f));
}

bool ShapeIndexed3D::reorganize(const Matrix4D&) {
    return false;
}

bool ShapeIndexed3D::make() {
    if (!Object3D::make() || !structure) {
        return false;
    }
    if (!shapeIndexed) {
        Log() << "[Error] shapeIndexed is not defined in ShapeIndexed3D";
        return false;
    }
    shapeIndexed->computeIndexes();
    const auto& triangles = shapeIndexed->getTriangles();
    const std::size_t pointCount = shapeIndexed->getPointCount();
    const std::size_t indexCount = 3 * triangles.size();
    auto* vertices = new GPattern[pointCount];
    auto* indices = new uint32_t[indexCount];
    int i = 0;
    shapeIndexed->forEachNode([&](const ShapeNode* node) {
        if (node->getIndex() != i) {
            Log() << "[Error] indexes not consistent in ShapeIndexed3D";
        }
        vertices[i].setPoint(*node->getCenter());
        vertices[i].setNormal(node->getNormal());
        ++i;
    });
    shapeIndexed->writeCornerIndexes(indices);
    return structure->make(vertices, static_cast<int>(pointCount), indices, static_cast<int>(indexCount));
}

} // namespace korvum
