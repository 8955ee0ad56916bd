#include "scene/Observer3D.h"

#include "scene/IObject3D.h"

namespace korvum {

Observer3D::Observer3D(IObject3D* owner) : owner(owner) {}

void Observer3D::onNotify(Object* source, int event) {
    Observer::onNotify(source, event);
    // 2 and 4: a matrix the owner is placed by has changed.
    if ((event == 2 || event == 4) && owner) {
        owner->changeMatrixObject();
    }
}

} // namespace korvum
