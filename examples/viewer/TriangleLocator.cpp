#include "examples/viewer/TriangleLocator.h"

#include "examples/viewer/ShapeParts.h"
#include "foundation/Matrix4D.h"
#include "geometry/Shape.h"
#include "geometry/Triangle.h"
#include "scene/IObject3D.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// Placing a corner again gives it back up to rounding, relative to the model's size.
constexpr float sameCornerTolerance = 1.0e-4f;

} // namespace

std::optional<std::size_t> TriangleLocator::indexOf(korvum::IObject3D& object,
                                                    const korvum::Triangle& picked) {
    std::optional<std::size_t> best;
    float bestDistance = 0.0f;
    std::size_t index = 0;
    const ShapeParts parts(object);
    for (const ShapeParts::Part& part : parts.get()) {
        for (const korvum::Triangle* triangle : part.shape->getTriangles()) {
            float distance = 0.0f;
            for (int corner = 0; corner < 3; ++corner) {
                distance +=
                    ((*part.placement) * *triangle->getPoint(corner) - *picked.getPoint(corner)).norm3D();
            }
            if (!best || distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
            ++index;
        }
    }
    const float scale = std::max(1.0f, picked.getIsoBaryCenter().norm3D());
    if (best && bestDistance > sameCornerTolerance * scale) {
        return std::nullopt;
    }
    return best;
}

} // namespace viewer
