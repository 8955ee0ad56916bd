#include "scene/Shape3D.h"

#include <algorithm>
#include <iostream>

#include "foundation/Log.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "geometry/TriangleTextured.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/GPattern.h"

namespace korvum {

IFactory Shape3D::factory(Shape3D::className, &Shape3D::create, &Shape3D::createCopy);

Shape3D::Shape3D() = default;

Shape3D::Shape3D(Shape* s) : shape(s) {
    updateLimits();
}

Shape3D::Shape3D(const Object3D& source) : Object3D(source) {}

Shape3D::Shape3D(const Shape3D& source)
    : Object3D(source), shape(source.shape ? new Shape(*source.shape) : nullptr), textured(source.textured) {}

Shape3D::~Shape3D() {
    delete shape;
    shape = nullptr;
}

ISerializable* Shape3D::create() {
    return new Shape3D();
}

ISerializable* Shape3D::createCopy(const ISerializable& source) {
    return new Shape3D(dynamic_cast<const Shape3D&>(source));
}

bool Shape3D::load(std::istream& is) {
    bool result = Object3D::load(is);
    is >> name;
    if (!shape) {
        shape = new Shape();
    }
    // The embedded shape starts with its class-name line.
    std::string shapeClass;
    is >> shapeClass;
    if (!shape->load(is)) {
        return false;
    }
    return result;
}

bool Shape3D::save(std::ostream& os) {
    bool result = Object3D::save(os);
    os << name << std::endl;
    if (!shape || !shape->save(os)) {
        return false;
    }
    return result;
}

void Shape3D::replaceShape(Shape* s) {
    delete shape;
    shape = nullptr;
    updateLimits();
    shape = s;
    textured = false;
    updateLimits();
}

void Shape3D::setShape(Shape* s) {
    replaceShape(s);
}

void Shape3D::releaseShape() {
    delete shape;
    shape = nullptr;
    updateLimits();
}

bool Shape3D::clear() {
    if (structure) {
        structure->clear();
    }
    textured = false;
    releaseShape();
    return true;
}

void Shape3D::drainShapeOfMaterial(Shape* source, const Material* material) {
    Shape* drained = new Shape();
    drained->drainShapeOfMaterial(source, material);
    setShape(drained);
}

void Shape3D::updateLimits() {
    if (shape) {
        shape->getLimits(limitMin, limitMax);
    }
    computeWorldLimits();
}

void Shape3D::transform(const Matrix4D& m) {
    if (shape) {
        shape->transform(m);
    }
}

bool Shape3D::getMinPointY(Vector4D& point) const {
    return shape && shape->getMinPointY(point);
}

bool Shape3D::make() {
    if (!Object3D::make() || !shape || !structure) {
        return false;
    }
    const auto& triangles = shape->getTriangles();
    const std::size_t n = 3 * triangles.size();
    if (!triangles.empty() &&
        std::string(triangles.front()->getInstanceClassName()) == TriangleTextured::getClassName()) {
        textured = true;
    }
    auto* vertices = new GPattern[n];
    auto* indices = new uint32_t[n];
    uint32_t i = 0;
    for (const Triangle* t : triangles) {
        Vector4D normal = t->getNormal();
        normal.normalize3D();
        // A plain triangle in a textured shape gets UV (0, 0).
        const auto* mapped = textured ? dynamic_cast<const TriangleTextured*>(t) : nullptr;
        for (int k = 0; k < 3; ++k, ++i) {
            vertices[i].setPoint(*t->getPoint(k));
            vertices[i].setNormal(normal);
            const Vector4D* uv = mapped ? mapped->getMapCoord(k) : nullptr;
            vertices[i].setUV(uv ? uv->x : 0.0f, uv ? uv->y : 0.0f);
            indices[i] = i;
        }
    }
    return structure->make(vertices, static_cast<int>(n), indices, static_cast<int>(n));
}

bool Shape3D::getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) {
    Matrix4D inverse;
    if (!matrixObject->invert(inverse)) {
        Log() << "[Error] shape3D Matrix not invertible ?";
        return false;
    }
    if (!shape) {
        return false;
    }
    Vector4D localOrigin = origin;
    Vector4D localDirection = direction;
    localOrigin *= inverse;
    localDirection *= inverse;
    if (!shape->getIntersectingLine(localOrigin, localDirection, out)) {
        return false;
    }
    out.transform(*matrixObject);
    return true;
}

bool Shape3D::compareIndexes(const Index& a, const Index& b) {
    return a.distance > b.distance;
}

bool Shape3D::reorganize(const Matrix4D& view) {
    if (!shape || !structure || !structure->getIndices()) {
        return false;
    }
    const Matrix4D m = view * (*matrixObject);
    const auto& triangles = shape->getTriangles();
    // Only the triangles the flat arrays were made from can be reordered.
    if (3 * triangles.size() != static_cast<std::size_t>(structure->getIndexCount())) {
        return false;
    }
    int32_t number = 0;
    for (const Triangle* t : triangles) {
        Vector4D center = t->getIsoBaryCenter();
        center *= m;
        depthOrder.push_back(Index{number++, center.norm3D()});
    }
    std::stable_sort(depthOrder.begin(), depthOrder.end(), &Shape3D::compareIndexes);
    uint32_t* indices = structure->getIndices();
    for (std::size_t j = 0; j < depthOrder.size(); ++j) {
        const auto t = static_cast<uint32_t>(depthOrder[j].triangle);
        indices[3 * j] = 3 * t;
        indices[3 * j + 1] = 3 * t + 1;
        indices[3 * j + 2] = 3 * t + 2;
    }
    depthOrder.clear();
    return structure->reorganize();
}

void Shape3D::setIndicesCanChanged() {
    if (structure) {
        structure->setIndicesCanChanged();
    }
}

void Shape3D::setVerticesCanChanged() {
    if (structure) {
        structure->setVerticesCanChanged();
    }
}

} // namespace korvum
