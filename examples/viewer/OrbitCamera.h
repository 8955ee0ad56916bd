#pragma once

#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"

namespace viewer {

// A camera on a sphere around a centre, always looking at it: yaw turns it around the vertical
// axis, pitch raises it (up to just short of straight above or below), and the distance is kept
// within a range fitted to the object looked at.
class OrbitCamera {
public:
    static constexpr float pitchLimit = 1.5f;

    // Looks at a sphere of that centre and radius from the front and a little above, from where
    // it fills the narrower half-angle of the view; zoom stays between a third and twenty times
    // that distance.
    void frame(const Vector4D& centre, float radius, float halfAngle);

    void orbit(float yawStep, float pitchStep);
    // Multiplies the distance by factor (below 1 comes closer), within the range.
    void zoom(float factor);

    // The camera's place in world coordinates.
    Vector4D eye() const;
    // World-to-camera matrix: the camera at eye(), looking at the centre, y up.
    Matrix4D view() const;
    // A direction given in the camera's axes (x right, y up, z towards the viewer), in world axes.
    Vector4D toWorld(const Vector4D& direction) const;

    float getDistance() const { return distance; }
    float getFarthestDistance() const { return farthest; }
    float getYaw() const { return yaw; }
    float getPitch() const { return pitch; }

private:
    struct Axes {
        Vector4D right;
        Vector4D up;
        Vector4D back; // from the centre towards the eye
    };
    Axes axes() const;

    Vector4D centre{0.0f, 0.0f, 0.0f, 1.0f};
    float distance = 10.0f;
    float nearest = 1.0f;
    float farthest = 100.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

} // namespace viewer
