#pragma once

#include <memory>

#include "foundation/IFactory.h"
#include "scene/IClone3D.h"

namespace korvum {

class Compound3D;
class CompoundShallow3D;

// A clone of a compound model: owns a shallow compound whose parts are clones of the
// model compound's parts, placed by this clone's matrix.
class CompoundClone3D : public IClone3D {
    KORVUM_CLASS_NAME(CompoundClone3D)

    CompoundClone3D();
    explicit CompoundClone3D(Compound3D& compound);
    CompoundClone3D(const CompoundClone3D& source);
    ~CompoundClone3D() override;

    static ISerializable* create();
    static ISerializable* createCopy(const ISerializable& source);

    bool load(std::istream& is) override;
    bool isSerializable() override { return true; }
    void changeMatrixObject() override;
    void supplyElements(std::list<IObject3D*>& elements, int mask) override;
    void draw() override;
    bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) override;
    void updateLimits() override;
    void setModel(IModel3D* model) override;
    bool linkModel(const std::string& name) override;

    void cloneShallow(Compound3D& compound);
    void releaseCompoundShallow();
    CompoundShallow3D* getCompoundShallow() const { return shallow.get(); }

    // Registers "CompoundClone3D" with the factory manager.
    static IFactory factory;

private:
    // A compound has no program of its own; the clone takes its first part's, so that its
    // saved form names a program that can be read back.
    void adoptFirstPartProgram();

    std::unique_ptr<CompoundShallow3D> shallow;
};

} // namespace korvum
