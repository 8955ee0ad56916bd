#pragma once

#include "scene/IModel3D.h"

namespace korvum {

// A model read from a model file: a single shape object or a compound of them.
class ModelShape : public IModel3D {
    KORVUM_CLASS_NAME(ModelShape)

    explicit ModelShape(ModelManager* manager);
    ~ModelShape() override = default;

    // Reads the format number from the model list and then that format's record.
    bool load(std::istream& list) override;
    bool save(std::ostream& os) override;
    IClone3D* createClone(int16_t lod) override;

    virtual bool loadRAW(std::istream& list);
    virtual bool loadXML(std::istream& list);
    virtual bool loadOBJ(std::istream& list);

    bool isCompound = false;
};

} // namespace korvum
