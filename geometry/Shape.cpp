#include "geometry/Shape.h"

#include "foundation/Log.h"

#include <iostream>
#include <string>
#include <vector>

namespace korvum {

Shape::Shape(const Shape& other) : ISerializable(other) {
    for (const Triangle* t : other.triangles) {
        appendTriangle(new Triangle(*t));
    }
}

Shape::~Shape() {
    releaseTriangles();
}

void Shape::dump() const {
    Object::dump();
    Log() << "Nbre of triangle in Shape: " << triangles.size();
    for (const Triangle* t : triangles) {
        t->dump();
    }
}

bool Shape::save(std::ostream& os) {
    bool result = ISerializable::save(os);
    os << triangles.size() << std::endl;
    for (Triangle* t : triangles) {
        result = t->save(os) && result;
    }
    return result;
}

bool Shape::load(std::istream& is) {
    ISerializable::load(is);
    int count = 0;
    if (!(is >> count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Each triangle starts with its class-name line, which the creator consumes.
        std::string triangleClass;
        auto t = std::make_unique<Triangle>();
        if (!(is >> triangleClass) || !t->load(is)) {
            return false;
        }
        addTriangle(t.release());
    }
    return true;
}

bool Shape::hasTriangle(const Triangle& t) const {
    for (const Triangle* own : triangles) {
        if (*own == t) {
            return true;
        }
    }
    return false;
}

void Shape::addTriangle(Triangle* t) {
    appendTriangle(t);
}

void Shape::appendTriangle(Triangle* t) {
    if (t == nullptr || t->holder == this) {
        return;
    }
    t->holder = this;
    t->place = triangles.insert(triangles.end(), t);
}

bool Shape::unlinkTriangle(Triangle* t) {
    if (t == nullptr || t->holder != this) {
        return false;
    }
    triangles.erase(t->place);
    t->holder = nullptr;
    ++unlinkCount;
    return true;
}

bool Shape::removeTriangle(Triangle* t) {
    return unlinkTriangle(t);
}

void Shape::transform(const Matrix4D& m) {
    for (Triangle* t : triangles) {
        t->transform(m);
    }
}

void Shape::enlarge(float factor) {
    Matrix4D scale;
    scale.setI4();
    scale.enlarge(factor);
    transform(scale);
}

void Shape::clear() {
    releaseTriangles();
}

void Shape::releaseTriangles() {
    for (Triangle* t : triangles) {
        delete t;
    }
    triangles.clear();
}

bool Shape::getLimits(Vector4D& min, Vector4D& max) const {
    if (triangles.empty()) {
        return false;
    }
    triangles.front()->getLimits(min, max);
    for (const Triangle* t : triangles) {
        Vector4D low;
        Vector4D high;
        t->getLimits(low, high);
        min.minimize(low);
        max.maximize(high);
    }
    min.w = 1.0f;
    max.w = 1.0f;
    return true;
}

bool Shape::getMinPointY(Vector4D& point) const {
    if (triangles.empty()) {
        return false;
    }
    Vector4D high;
    triangles.front()->getLimits(point, high);
    for (const Triangle* t : triangles) {
        Vector4D low;
        t->getLimits(low, high);
        if (low.y < point.y) {
            point = low;
        }
    }
    point.w = 1.0f;
    return true;
}

bool Shape::isIntersectingBoundariesLine(const Vector4D& origin, const Vector4D& direction) const {
    for (const Triangle* t : triangles) {
        if (t->isIntersectingLine(origin, direction)) {
            return true;
        }
    }
    return false;
}

bool Shape::getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) const {
    const Triangle* best = nullptr;
    float bestDistance = 0.0f;
    for (const Triangle* t : triangles) {
        if (!t->isIntersectingLine(origin, direction)) {
            continue;
        }
        const Vector4D toCenter = t->getIsoBaryCenter() - origin;
        const float distance = toCenter.norm3D();
        if (toCenter.scal3D(direction) < 0.0f) {
            continue; // behind the origin
        }
        if (direction.scal3D(t->getNormal()) > 0.0f) {
            continue; // back-facing: the line leaves the solid through it
        }
        if (best == nullptr || distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        return false;
    }
    out = *best;
    return true;
}

void Shape::copyTriangles(const TriangleList& source) {
    for (const Triangle* t : source) {
        addTriangle(new Triangle(*t));
    }
}

void Shape::drainShapeOfMaterial(Shape* source, const Material* m) {
    if (source == nullptr || source == this) {
        return;
    }
    std::vector<Triangle*> moved;
    for (Triangle* t : source->triangles) {
        if (t->getMaterial() == m) {
            moved.push_back(t);
        }
    }
    for (Triangle* t : moved) {
        source->unlinkTriangle(t);
        appendTriangle(t);
    }
}

bool Shape::operator==(const Shape& other) const {
    if (triangles.size() != other.triangles.size()) {
        return false;
    }
    std::list<const Triangle*> candidates(triangles.begin(), triangles.end());
    for (const Triangle* wanted : other.triangles) {
        auto match = candidates.begin();
        while (match != candidates.end() && !(**match == *wanted)) {
            ++match;
        }
        if (match == candidates.end()) {
            return false;
        }
        candidates.erase(match);
    }
    return true;
}

void Shape::addQuad(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d,
                    const Material* material, bool, const Vector4D* na, const Vector4D* nb,
                    const Vector4D* nc, const Vector4D* nd) {
    if (a == b || b == c) {
        addTriangle(new Triangle(a, c, d, material, na, nc, nd));
    } else if (c == d) {
        addTriangle(new Triangle(a, b, d, material, na, nb, nd));
    } else if (d == a) {
        addTriangle(new Triangle(a, b, c, material, na, nb, nc));
    } else {
        addTriangle(new Triangle(a, b, c, material, na, nb, nc));
        addTriangle(new Triangle(c, d, a, material, nc, nd, na));
    }
}

void Shape::addQuad(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d, float,
                    bool flag) {
    addQuad(a, b, c, d, nullptr, flag, nullptr, nullptr, nullptr, nullptr);
}

std::unique_ptr<Shape> Shape::generateCube() {
    const Vector4D p[8] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1},
                           {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {6, 7, 3, 2}, {2, 0, 4, 6}, {1, 3, 7, 5}};
    auto cube = std::make_unique<Shape>();
    for (const auto& face : faces) {
        cube->addQuad(p[face[0]], p[face[1]], p[face[2]], p[face[3]], 0.0f, false);
    }
    return cube;
}

} // namespace korvum
