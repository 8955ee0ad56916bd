#include "application/WindowGL.h"

#include <GLFW/glfw3.h>

#include "scene/IObject3D.h"

namespace korvum {

void WindowGL::draw() {
    blendedList.clear();
    for (auto& [name, object] : elements) {
        if (object->elementType != IObject3D::BLENDED) {
            object->draw();
        } else {
            blendedList.push_back(object);
        }
    }
    drawBlended();
}

bool WindowGL::shouldDraw(IObject3D*) const {
    return true;
}

void WindowGL::drawBlended() {
    glEnable(GL_BLEND);
    for (IObject3D* object : blendedList) {
        object->draw();
    }
    glDisable(GL_BLEND);
}

} // namespace korvum
