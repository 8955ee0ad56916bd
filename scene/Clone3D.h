#pragma once

#include "foundation/IFactory.h"
#include "scene/IClone3D.h"

namespace korvum {

class Shape3D;

// Draws a model's shape object (its mother) with its own matrix, program, texture and
// age. It shares the mother's GPU structure and never frees it.
class Clone3D : public IClone3D {
    KORVUM_CLASS_NAME(Clone3D)

    Clone3D();
    Clone3D(const Clone3D& source);
    ~Clone3D() override;

    static ISerializable* create();
    static ISerializable* createCopy(const ISerializable& source);

    bool isSerializable() override { return true; }
    bool make() override { return true; }
    bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) override;
    void updateLimits() override;
    void setModel(IModel3D* model) override;
    bool linkModel(const std::string& name) override;

    void setMother(Shape3D* mother);
    Shape3D* getMother() const { return mother; }
    std::string getMotherName() const;

    // Registers "Clone3D" with the factory manager.
    static IFactory factory;

private:
    // Drops the shared structure without freeing it.
    void forgetSharedStructure();

    Shape3D* mother = nullptr;
    std::string motherName;
};

} // namespace korvum
