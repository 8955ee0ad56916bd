#pragma once

#include <array>

#include "scene/IObject3D.h"

namespace korvum {

// Holds one representative per level of detail (0 to 3) and draws the current one,
// placed by the handler's own matrix.
class IHandler3D : public IObject3D {
    KORVUM_CLASS_NAME(IHandler3D)

    static constexpr int16_t LEVELS = 4;

    IHandler3D();
    IHandler3D(const IHandler3D&) = delete;
    ~IHandler3D() override;

    void changeMatrixObject() override;
    bool make() override;
    bool isMade() const override;
    void draw() override;

    // Levels outside 0..3 are refused with a message.
    virtual bool setLOD(int16_t level);
    virtual void setRepresentative(int16_t level, IObject3D* representative);
    // Null for a level outside 0..3.
    virtual IObject3D* getRepresentative(int16_t level) const;

    void adaptCurrent();
    void initRepresentatives();
    void removeRepresentative(IObject3D* representative);
    void releaseRepresentatives();

    int16_t getLOD() const { return lod; }
    IObject3D* getCurrent() const { return current; }

    bool ownsRepresentatives = true;

private:
    IObject3D* current = nullptr;
    std::array<IObject3D*, LEVELS> representatives{};
    int16_t lod = 0;
};

} // namespace korvum
