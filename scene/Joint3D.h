#pragma once

#include "scene/IObject3D.h"

namespace korvum {

// Attaches one part to a compound: the inherited matrix is the part's placement relative
// to the compound. The joint owns its component.
class Joint3D : public IObject3D {
    KORVUM_CLASS_NAME(Joint3D)

    Joint3D();
    explicit Joint3D(IObject3D* component);
    // Deep copy: the component is copied through the factory of its class.
    Joint3D(const Joint3D& source);
    Joint3D(const Joint3D& source, IObject3D* component);
    ~Joint3D() override;

    void dump() const override;
    void computeWorldLimits() override;
    void supplyElements(std::list<IObject3D*>& elements, int mask) override;
    bool reduceDetail(float factor) override;
    bool make() override;
    void draw() override;
    void transform(const Matrix4D& m) override;
    void updateLimits() override;
    bool getMinPointY(Vector4D& point) const override;

    // The component's matrix becomes parent x joint matrix.
    virtual void update(const Matrix4D& parent);

    void setComponent(IObject3D* component);
    void releaseComponent();
    IObject3D* getComponent() const { return component; }

private:
    IObject3D* component = nullptr;
};

} // namespace korvum
