#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ISerializable.h"

namespace korvum {

class IClone3D;
class IHandler3D;
class IObject3D;
class ModelManager;

// A named piece of geometry with up to four levels of detail (0 = full model), which
// the model owns; shown many times through clones.
class IModel3D : public ISerializable {
    KORVUM_CLASS_NAME(IModel3D)

    static constexpr int LEVELS = 4;

    explicit IModel3D(ModelManager* manager);
    IModel3D(const IModel3D&) = delete;
    IModel3D& operator=(const IModel3D&) = delete;
    ~IModel3D() override;

    void dump() const override;

    virtual IClone3D* createClone(int16_t lod) = 0;

    IClone3D* createClone() { return createClone(0); }
    // A handler owning one clone per level.
    IHandler3D* createClones();
    // A handler showing the model's own objects, which it does not own.
    IHandler3D* getObjects();

    // Null for a level outside 0..3.
    IObject3D* getObject(int lod) const;
    // Ignored for a level outside 0..3. A replaced object lives on for the clones made from
    // it until releaseElementLOD.
    void addObject(int lod, IObject3D* object);
    // Fills levels 1 to 3 by copying the level above and halving its points.
    bool generateLOD();
    void releaseElementLOD();

    ModelManager* getManager() const { return manager; }

    std::string name;

protected:
    std::array<IObject3D*, LEVELS> objects{};
    std::vector<std::unique_ptr<IObject3D>> replacedObjects;
    ModelManager* manager;
};

} // namespace korvum
