#pragma once

namespace korvum {

class IObject3D;
class Triangle;

// Receives the edit commands that the world forwards for its current selection.
class ISelectionEditor {
public:
    virtual ~ISelectionEditor() = default;

    virtual void rotate(IObject3D* selected, Triangle* triangle, float angle) = 0;
    virtual void add(IObject3D* selected, Triangle* triangle) = 0;
    virtual void subtract(IObject3D* selected, Triangle* triangle) = 0;
    // True when the selected object was deleted.
    virtual bool remove(IObject3D* selected, Triangle* triangle) = 0;
};

} // namespace korvum
