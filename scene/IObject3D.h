#pragma once

#include <list>

#include "foundation/ISerializable.h"
#include "foundation/Matrix4D.h"
#include "foundation/Subject.h"
#include "foundation/Vector4D.h"
#include "geometry/Shape.h"

namespace korvum {

class Observer3D;
class Triangle;

// Base of everything that stands in the world: a placement matrix (owned or shared with
// another object), local limits and their image through the matrix, visibility, a draw
// category, and an eight-triangle bounding shape for cheap line pre-tests.
class IObject3D : public ISerializable {
    KORVUM_CLASS_NAME(IObject3D)

    // Draw categories, used as a bit mask.
    static constexpr int PLAIN = 1;
    static constexpr int BLENDED = 2;

    IObject3D();
    // A new owned matrix with the source's values; observer, subject and visibility fresh.
    IObject3D(const IObject3D& source);
    IObject3D& operator=(const IObject3D&) = delete;
    ~IObject3D() override;

    void dump() const override;
    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;

    virtual void unchangeMatrixObject();
    virtual void computeBoundingBoxtoRef();
    virtual void computeWorldLimits();
    virtual void changeMatrixObject();
    virtual Observer3D* getObserver();
    virtual void changeView(const Matrix4D& view);
    virtual void supplyElements(std::list<IObject3D*>& elements, int mask);
    virtual bool reduceDetail(float factor);
    virtual bool make();
    virtual bool isMade() const;
    virtual void draw();
    virtual void hide();
    virtual void show();
    virtual void transform(const Matrix4D& m);
    virtual bool isIntersectingBoundariesLine(const Vector4D& origin, const Vector4D& direction);
    virtual bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out);
    virtual void updateLimits();
    virtual void setToMinPointY();
    virtual bool getMinPointY(Vector4D& point) const;
    virtual void setAge(float age);

    // The matrix, for the caller to change in place; call changeMatrixObject afterwards.
    Matrix4D* getMatrixObjectChange() { return matrixObject; }
    const Matrix4D* getMatrixObject() const { return matrixObject; }
    bool isMatrixObjectOwned() const { return matrixObjectOwned; }
    bool isMatrixChanged() const { return matrixChanged; }

    // Both free the current matrix when owned; the linked variant leaves m to its owner.
    void setMatriceObjectOwned(Matrix4D* m);
    void setMatriceObjectLinked(Matrix4D* m);
    void releaseMatrixObject();
    void releaseObserver();
    void updateBoundaries();

    const Shape& getBoundingShape() const { return boundingShape; }

    Subject subject;
    bool visible = true;
    int32_t elementType = PLAIN;
    Vector4D limitMin{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4D limitMax{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4D worldLimitMin{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4D worldLimitMax{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    Matrix4D* matrixObject;
    bool matrixObjectOwned = true;
    bool matrixChanged = true;
    Observer3D* observer = nullptr;
    Shape boundingShape;
    bool made = false;

private:
    void replaceMatrixObject(Matrix4D* m, bool owned);
};

} // namespace korvum
