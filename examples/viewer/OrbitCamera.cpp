#include "examples/viewer/OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

constexpr float framedPitch = 0.35f;
constexpr float frameMargin = 1.15f;

float dot3(const Vector4D& a, const Vector4D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

void OrbitCamera::frame(const Vector4D& centreOfView, float radius, float halfAngle) {
    centre = centreOfView;
    centre.w = 1.0f;
    const float safeRadius = std::max(radius, 1.0e-3f);
    distance = frameMargin * safeRadius / std::sin(halfAngle);
    nearest = distance / 3.0f;
    farthest = distance * 20.0f;
    yaw = 0.0f;
    pitch = framedPitch;
}

void OrbitCamera::orbit(float yawStep, float pitchStep) {
    yaw = std::remainder(yaw + yawStep, 2.0f * static_cast<float>(M_PI));
    pitch = std::clamp(pitch + pitchStep, -pitchLimit, pitchLimit);
}

void OrbitCamera::zoom(float factor) {
    distance = std::clamp(distance * factor, nearest, farthest);
}

Vector4D OrbitCamera::eye() const {
    const float flat = distance * std::cos(pitch);
    return {centre.x + flat * std::sin(yaw), centre.y + distance * std::sin(pitch),
            centre.z + flat * std::cos(yaw), 1.0f};
}

OrbitCamera::Axes OrbitCamera::axes() const {
    const Vector4D back(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw),
                        0.0f);
    const Vector4D right(std::cos(yaw), 0.0f, -std::sin(yaw), 0.0f);
    const Vector4D up(back.y * right.z - back.z * right.y, back.z * right.x - back.x * right.z,
                      back.x * right.y - back.y * right.x, 0.0f);
    return {right, up, back};
}

Matrix4D OrbitCamera::view() const {
    const Vector4D from = eye();
    const Axes a = axes();
    Matrix4D m;
    m.setLines(Vector4D(a.right.x, a.right.y, a.right.z, -dot3(a.right, from)),
               Vector4D(a.up.x, a.up.y, a.up.z, -dot3(a.up, from)),
               Vector4D(a.back.x, a.back.y, a.back.z, -dot3(a.back, from)), Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
    return m;
}

Vector4D OrbitCamera::toWorld(const Vector4D& direction) const {
    const Axes a = axes();
    return a.right * direction.x + a.up * direction.y + a.back * direction.z;
}

} // namespace viewer
