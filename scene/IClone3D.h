#pragma once

#include <string>

#include "scene/Object3D.h"

namespace korvum {

class IModel3D;

// Base of the light objects that draw a model's geometry with a placement of their own.
class IClone3D : public Object3D {
    KORVUM_CLASS_NAME(IClone3D)

    IClone3D();
    IClone3D(const IClone3D& source);
    ~IClone3D() override = default;

    // Saves the Object3D fields and then the model name; load re-links the model by name.
    bool load(std::istream& is) override;
    bool save(std::ostream& os) override;

    virtual void setModel(IModel3D* model);
    virtual bool linkModel(const std::string& name);

    IModel3D* getModel() const { return model; }
    int16_t getLOD() const { return lod; }
    // Takes effect at the next setModel.
    void setLOD(int16_t value) { lod = value; }

protected:
    IModel3D* model = nullptr;
    int16_t lod = 0;
};

} // namespace korvum
