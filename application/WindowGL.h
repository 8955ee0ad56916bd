#pragma once

#include <list>
#include <map>
#include <string>

#include "foundation/Object.h"

namespace korvum {

class IObject3D;

// A lighter scene holder than World: named objects drawn opaque first, then blended.
// It refers to its objects without owning them.
class WindowGL : public Object {
public:
    virtual void draw();
    bool shouldDraw(IObject3D* o) const;
    void drawBlended();

    std::map<std::string, IObject3D*> elements;
    std::list<IObject3D*> blendedList;
};

} // namespace korvum
