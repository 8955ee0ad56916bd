#include "geometry/Triangle.h"

#include <cmath>
#include <iostream>

#include "foundation/BlockPool.h"
#include "foundation/Log.h"
#include "geometry/PointEquality.h"

namespace korvum {

void* Triangle::operator new(std::size_t bytes) {
    return poolOf<Triangle>().allocate(bytes);
}

void Triangle::operator delete(void* block, std::size_t bytes) {
    poolOf<Triangle>().deallocate(block, bytes);
}

Triangle::Triangle() {
    points[0] = new Vector4D(0, 0, 1, 1);
    points[1] = new Vector4D(1, 0, 1, 1);
    points[2] = new Vector4D(0, 0, 1, 1);
}

Triangle::Triangle(const Vector4D& a, const Vector4D& b, const Vector4D& c) {
    points[0] = new Vector4D(a);
    points[1] = new Vector4D(b);
    points[2] = new Vector4D(c);
}

Triangle::Triangle(const Vector4D& a, const Vector4D& b, const Vector4D& c, const Material* material,
                   const Vector4D* na, const Vector4D* nb, const Vector4D* nc)
    : Triangle(a, b, c) {
    this->material = material;
    const Vector4D* given[3] = {na, nb, nc};
    for (int i = 0; i < 3; ++i) {
        if (given[i] != nullptr) {
            normals[i] = std::make_unique<Vector4D>(*given[i]);
        }
    }
}

Triangle::Triangle(WithoutPoints, const Material* material, const Vector4D* na, const Vector4D* nb,
                   const Vector4D* nc)
    : owned(false), material(material) {
    const Vector4D* given[3] = {na, nb, nc};
    for (int i = 0; i < 3; ++i) {
        if (given[i] != nullptr) {
            normals[i] = std::make_unique<Vector4D>(*given[i]);
        }
    }
}

Triangle::Triangle(Vector4D* a, Vector4D* b, Vector4D* c, const Material* material) : material(material) {
    points[0] = a;
    points[1] = b;
    points[2] = c;
    Log() << "[Warning] use of dangerous constructor !";
}

Triangle::Triangle(const Triangle& other)
    : ISerializable(other), tagged(other.tagged), owned(true), material(other.material) {
    for (int i = 0; i < 3; ++i) {
        if (other.points[i] != nullptr) {
            points[i] = new Vector4D(*other.points[i]);
        }
        if (other.normals[i]) {
            normals[i] = std::make_unique<Vector4D>(*other.normals[i]);
        }
    }
}

Triangle& Triangle::operator=(const Triangle& other) {
    if (this == &other) {
        return *this;
    }
    if (!owned) {
        // The linked points belong to an indexed shape: leave them alone and take owned copies.
        Log() << "[ERROR] assignment to not owned triangle";
        initializePoints();
    }
    owned = true;
    material = other.material;
    tagged = other.tagged;
    copyPoints(other.points);
    const Vector4D* otherNormals[3] = {other.normals[0].get(), other.normals[1].get(),
                                       other.normals[2].get()};
    copyNormals(otherNormals);
    return *this;
}

Triangle::~Triangle() {
    releasePoints();
    releaseNormals();
}

void Triangle::dump() const {
    Log() << "Points";
    for (const Vector4D* point : points) {
        if (point != nullptr) {
            point->dump();
        }
    }
    Log() << "Normals";
    for (const auto& normal : normals) {
        if (normal) {
            normal->dump();
        }
    }
}

bool Triangle::save(std::ostream& os) {
    const bool result = ISerializable::save(os);
    os << (tagged ? 1 : 0) << ' ' << (owned ? 1 : 0) << ' ';
    for (Vector4D* point : points) {
        point->save(os);
    }
    for (const auto& normal : normals) {
        if (normal) {
            os << 1 << ' ';
            normal->save(os);
        } else {
            os << 0 << ' ';
        }
    }
    return result;
}

bool Triangle::load(std::istream& is) {
    ISerializable::load(is);
    int taggedFlag = 0;
    int ownedFlag = 0;
    if (!(is >> taggedFlag >> ownedFlag)) {
        return false;
    }
    // The ownership flag describes the saved triangle; the vectors read here stay this triangle's
    // own (an indexed shape that receives the triangle links it to its shared points afterwards).
    tagged = taggedFlag != 0;
    for (int i = 0; i < 3; ++i) {
        if (points[i] == nullptr) {
            points[i] = new Vector4D();
        }
        points[i]->load(is);
    }
    for (auto& normal : normals) {
        int present = 0;
        if (!(is >> present)) {
            return false;
        }
        if (present == 1) {
            if (!normal) {
                normal = std::make_unique<Vector4D>();
            }
            normal->load(is);
        } else {
            normal.reset();
        }
    }
    return static_cast<bool>(is);
}

void Triangle::assignPoint(int i, const Vector4D& value) {
    if (points[i] == nullptr) {
        points[i] = new Vector4D(value);
    } else {
        *points[i] = value;
    }
}

void Triangle::assignNormal(int i, const Vector4D& value) {
    if (normals[i]) {
        *normals[i] = value;
    } else {
        normals[i] = std::make_unique<Vector4D>(value);
    }
}

void Triangle::copyPoints(const Vector4D* const* source) {
    for (int i = 0; i < 3; ++i) {
        if (source[i] != nullptr) {
            assignPoint(i, *source[i]);
        } else {
            releasePoint(i);
        }
    }
}

void Triangle::copyNormals(const Vector4D* const* source) {
    for (int i = 0; i < 3; ++i) {
        if (source[i] != nullptr) {
            assignNormal(i, *source[i]);
        } else {
            normals[i].reset();
        }
    }
}

void Triangle::initializePoints() {
    for (Vector4D*& point : points) {
        point = nullptr;
    }
}

void Triangle::releasePoint(int i) {
    if (owned) {
        delete points[i];
    }
    points[i] = nullptr;
}

void Triangle::releaseNormal(int i) {
    normals[i].reset();
}

void Triangle::releasePoints() {
    for (int i = 0; i < 3; ++i) {
        releasePoint(i);
    }
}

void Triangle::releaseNormals() {
    for (int i = 0; i < 3; ++i) {
        releaseNormal(i);
    }
}

bool Triangle::isTriangle(bool) const {
    return !samePoint(*points[0], *points[1]) && !samePoint(*points[1], *points[2]) &&
           !samePoint(*points[0], *points[2]);
}

bool Triangle::operator==(const Triangle& other) const {
    for (const Vector4D* point : points) {
        if (!other.hasPoint(*point)) {
            return false;
        }
    }
    return true;
}

bool Triangle::hasPoint(const Vector4D& point) const {
    for (const Vector4D* own : points) {
        if (samePoint(*own, point)) {
            return true;
        }
    }
    return false;
}

bool Triangle::hasNormals() const {
    return static_cast<bool>(normals[0]);
}

bool Triangle::setNormal(const Vector4D& point, const Vector4D& normal) {
    for (int i = 0; i < 3; ++i) {
        if (samePoint(*points[i], point)) {
            assignNormal(i, normal);
            return true;
        }
    }
    return false;
}

Vector4D* Triangle::getNormal(const Vector4D& point) {
    for (int i = 0; i < 3; ++i) {
        if (samePoint(*points[i], point)) {
            return normals[i].get();
        }
    }
    return nullptr;
}

const Vector4D* Triangle::getNormal(const Vector4D& point) const {
    return const_cast<Triangle*>(this)->getNormal(point);
}

Vector4D Triangle::getNormal() const {
    return faceNormal(*points[0], *points[1], *points[2]);
}

Vector4D Triangle::faceNormal(const Vector4D& a, const Vector4D& b, const Vector4D& c) {
    const Vector4D first = b - a;
    const Vector4D second = c - a;
    return first.pvect3D(second);
}

void Triangle::transform(const Matrix4D& m) {
    for (int i = 0; i < 3; ++i) {
        *points[i] *= m;
        if (normals[i]) {
            *normals[i] *= m;
            normals[i]->normalize3D();
        }
    }
}

void Triangle::enlarge(float factor) {
    for (Vector4D* point : points) {
        point->setCoord(point->x * factor, point->y * factor, point->z * factor, 1.0f);
    }
}

void Triangle::getLimits(Vector4D& min, Vector4D& max) const {
    min = *points[0];
    max = *points[0];
    for (int i = 1; i < 3; ++i) {
        min.minimize(*points[i]);
        max.maximize(*points[i]);
    }
}

Vector4D Triangle::getIsoBaryCenter() const {
    Vector4D sum = *points[0] + *points[1] + *points[2];
    sum /= 3.0f;
    return sum;
}

Vector4D* Triangle::getNearestExcluded(const Vector4D* point) {
    float distance = 0.0f;
    return getNearestExcluded(point, distance);
}

Vector4D* Triangle::getNearestExcluded(const Vector4D* point, float& distance) {
    Vector4D* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Vector4D* candidate : points) {
        if (candidate == point || samePoint(*candidate, *point)) {
            continue;
        }
        const float candidateDistance = (*candidate - *point).norm3D();
        if (nearest == nullptr || candidateDistance < nearestDistance) {
            nearest = candidate;
            nearestDistance = candidateDistance;
        }
    }
    if (nearest != nullptr) {
        distance = nearestDistance;
    }
    return nearest;
}

void Triangle::continueNearestExcluded(const Vector4D* point, Vector4D*& nearest, float& distance) {
    for (Vector4D* candidate : points) {
        if (candidate == point) {
            continue;
        }
        const float candidateDistance = (*candidate - *point).norm3D();
        // The equality test is the expensive part: only a corner that would win needs it.
        if ((nearest == nullptr || candidateDistance < distance) && !samePoint(*candidate, *point)) {
            nearest = candidate;
            distance = candidateDistance;
        }
    }
}

bool Triangle::replaceLinked(Vector4D* oldPoint, Vector4D* newPoint) {
    if (owned) {
        Log() << "[warning] attempt to replace owned points by links in Triangle";
        return false;
    }
    for (Vector4D*& point : points) {
        if (point == oldPoint) {
            point = newPoint;
            return true;
        }
    }
    Log() << "[warning] attempt to replace no existing linked point in Triangle";
    return false;
}

bool Triangle::isIntersectingLine(const Vector4D& origin, const Vector4D& direction) const {
    // The line crosses when it passes on the same side of the three edges. A zero means the line
    // meets that edge (or the corner of two edges) and agrees with either side: otherwise a line
    // through a shared corner would cross none of the triangles around it.
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < 3; ++i) {
        const Vector4D edge = *points[(i + 1) % 3] - *points[i];
        const Vector4D toPoint = *points[i] - origin;
        const float side = toPoint.pvect3D(edge).scal3D(direction);
        positive = positive || side > 0.0f;
        negative = negative || side < 0.0f;
        if (positive && negative) {
            return false;
        }
    }
    return true;
}

} // namespace korvum
