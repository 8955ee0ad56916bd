#include "examples/viewer/ShapeParts.h"

#include "geometry/Shape.h"
#include "scene/Clone3D.h"
#include "scene/IObject3D.h"
#include "scene/Shape3D.h"

#include <list>

namespace viewer {

using korvum::IObject3D;

ShapeParts::ShapeParts(IObject3D& object) {
    std::list<IObject3D*> leaves;
    object.supplyElements(leaves, IObject3D::PLAIN | IObject3D::BLENDED);
    for (IObject3D* leaf : leaves) {
        const korvum::Shape* shape = nullptr;
        if (const auto* clone = dynamic_cast<const korvum::Clone3D*>(leaf); clone != nullptr) {
            shape = clone->getMother() != nullptr ? clone->getMother()->getShape() : nullptr;
        } else if (const auto* shapeObject = dynamic_cast<const korvum::Shape3D*>(leaf);
                   shapeObject != nullptr) {
            shape = shapeObject->getShape();
        }
        if (shape != nullptr) {
            parts.push_back({shape, leaf->getMatrixObject()});
        }
    }
}

std::size_t ShapeParts::triangleCount() const {
    std::size_t count = 0;
    for (const Part& part : parts) {
        count += part.shape->getTriangleCount();
    }
    return count;
}

} // namespace viewer
