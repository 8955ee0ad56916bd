#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/IObject3D.h"

namespace korvum {

class Joint3D;

// A group of parts, each placed by its joint at compound matrix x joint matrix. Joints are
// kept and visited in byte order of their names; the compound owns them.
class Compound3D : public IObject3D {
    KORVUM_CLASS_NAME(Compound3D)

    Compound3D();
    // Copies every joint with its part (through the part's factory).
    Compound3D(const Compound3D& source);
    ~Compound3D() override;

    void dump() const override;
    void changeMatrixObject() override;
    void supplyElements(std::list<IObject3D*>& elements, int mask) override;
    bool reduceDetail(float factor) override;
    bool make() override;
    void draw() override;
    void transform(const Matrix4D& m) override;
    bool getIntersectingLine(const Vector4D& origin, const Vector4D& direction, Triangle& out) override;
    void updateLimits() override;
    bool getMinPointY(Vector4D& point) const override;

    // Stores c under name; a joint already under that name is replaced (see storeJoint).
    void addJoinedComponent(IObject3D* component, const std::string& name);
    // Names the joint "<Base>" followed by the next number.
    void addJoinedComponent(IObject3D* component);
    void copyComponentJoints(const Compound3D& source);
    void update();
    void releaseComponentJoints();

    const std::map<std::string, Joint3D*>& getJoints() const { return joints; }

protected:
    // Stores an already built joint under name; a joint it replaces is kept until
    // releaseComponentJoints.
    void storeJoint(const std::string& name, Joint3D* joint);

private:
    std::map<std::string, Joint3D*> joints;
    std::vector<std::unique_ptr<Joint3D>> replacedJoints;
    int32_t baseCount = 0;
};

} // namespace korvum
