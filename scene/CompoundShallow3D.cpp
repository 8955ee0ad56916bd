#include "scene/CompoundShallow3D.h"

#include <string>

#include "foundation/Log.h"
#include "scene/Clone3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/Joint3D.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

CompoundShallow3D::CompoundShallow3D(Compound3D& source) {
    cloneShallow(source);
}

void CompoundShallow3D::cloneShallow(Compound3D& source) {
    for (const auto& [name, joint] : source.getJoints()) {
        IObject3D* part = joint->getComponent();
        const std::string kind = part ? part->getInstanceClassName() : "";
        IObject3D* clone = nullptr;
        if (kind == Shape3D::getClassName() || kind == ShapeIndexed3D::getClassName()) {
            auto* shapeObject = static_cast<Shape3D*>(part);
            auto* partClone = new Clone3D();
            partClone->setMother(shapeObject);
            partClone->setShaderProgram(shapeObject->getShaderProgram());
            clone = partClone;
        } else if (kind == Compound3D::getClassName()) {
            auto* compound = static_cast<Compound3D*>(part);
            auto* partClone = new CompoundClone3D(*compound);
            // A compound has no program of its own; its parts' clones carry theirs.
            clone = partClone;
        } else {
            Log() << "fidelity loss on cloning for compound in element of name: " << name;
            continue;
        }
        auto* cloneJoint = new Joint3D(*joint, clone);
        storeJoint(name, cloneJoint);
        cloneJoint->update(*matrixObject);
    }
}

} // namespace korvum
