#pragma once

namespace korvum {

// Which physical keys fly the camera. The framework binds Z / S to forward and backward and
// the arrows to turning, by GLFW key code (US positions). The WASD layout puts W / S and A / D
// in place of Z / S and the left and right arrows, which then do nothing; up and down stay on
// the arrows.
class KeyLayout {
public:
    enum class Kind { Framework, Wasd };

    explicit KeyLayout(Kind kind = Kind::Framework) : kind(kind) {}

    // The framework's key code for a pressed key (GLFW_KEY_UNKNOWN when the layout unbinds it).
    int toFramework(int key) const;
    // The key to press for one of the framework's key codes.
    int keyFor(int frameworkKey) const;
    // The name a player reads on the key, for the help.
    const char* nameFor(int frameworkKey) const;

    Kind getKind() const { return kind; }

private:
    Kind kind;
};

} // namespace korvum
