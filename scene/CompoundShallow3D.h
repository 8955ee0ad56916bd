#pragma once

#include "scene/Compound3D.h"

namespace korvum {

// A compound whose parts are clones of another compound's parts, so that its copies share
// the parts' GPU structures. Reports itself as a Compound3D.
class CompoundShallow3D : public Compound3D {
public:
    explicit CompoundShallow3D(Compound3D& source);
    ~CompoundShallow3D() override = default;

    void cloneShallow(Compound3D& source);
};

} // namespace korvum
