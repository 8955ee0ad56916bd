#pragma once

#include "rendering/ShaderProgram.h"

#include <array>
#include <cstdint>

class Matrix4D;
class Vector4D;

// The engine's standard shader interface: the attributes "in_Position", "in_Normal" and
// "in_UV" at indices 0, 1 and 2, and eleven uniforms found by name after linking.
// The setters upload to the program currently in use; the caller makes this one current
// first. The stored pointers refer to the caller's values, which must outlive their use.
class ShaderProgramBase : public ShaderProgram {
public:
    static constexpr std::uint32_t positionIndex = 0;
    static constexpr std::uint32_t normalIndex = 1;
    static constexpr std::uint32_t uvIndex = 2;

    ShaderProgramBase() = default;

    bool bindAttributes() override;
    // Refuses the program without "projection", "modelview" or "refObject"; warns about
    // the other uniforms.
    bool bindUniforms() override;
    // Refuses the program when "in_Position" is not at index 0; warns about the others.
    bool checkAttributeBinding() override;
    ~ShaderProgramBase() override = default;
    void dump() override;

    void setMatrixProjection(const Matrix4D* matrix);
    void setMatrixView(const Matrix4D* matrix);
    // Uploads the stored view matrix again, after its owner changed it in place.
    void updateView();
    void setMatrixObject(const Matrix4D* matrix);
    void setLight(const Vector4D* vector);
    void setCamera(const Vector4D* vector);
    void setPhong(const Vector4D* vector);
    void setFogColor(const Vector4D* vector);
    void setFogEnd(float value);
    void setFogStart(float value);
    void setTextureSampler(std::int32_t unit);
    void setTimeElapse(float value);

    std::int32_t getProjectionLocation() const { return projectionLocation; }
    std::int32_t getModelviewLocation() const { return modelviewLocation; }
    std::int32_t getObjectLocation() const { return objectLocation; }
    std::int32_t getCameraLocation() const { return cameraLocation; }
    std::int32_t getTextureSamplerLocation() const { return textureSamplerLocation; }
    std::int32_t getLightLocation() const { return lightLocation; }
    std::int32_t getPhongLocation() const { return phongLocation; }
    std::int32_t getFogColorLocation() const { return fogColorLocation; }
    std::int32_t getFogEndLocation() const { return fogEndLocation; }
    std::int32_t getFogStartLocation() const { return fogStartLocation; }
    std::int32_t getTimeLocation() const { return timeLocation; }

    float getFogEnd() const { return fogEnd; }
    float getFogStart() const { return fogStart; }

private:
    // The value each uniform of this program last received, so that setting a value the
    // program already holds sends nothing. Forgotten at every link.
    enum SentSlot {
        SENT_Projection,
        SENT_View,
        SENT_Object,
        SENT_Light,
        SENT_Camera,
        SENT_Phong,
        SENT_FogColor,
        SENT_FogEnd,
        SENT_FogStart,
        SENT_Sampler,
        SENT_Time,
        SENT_Count
    };
    struct SentValue {
        std::array<std::uint32_t, 16> bits{};
        int words = 0; // 0: unknown
    };
    // True when this program is in use and already holds these words in slot; otherwise
    // records them (only while in use, where the upload lands) and returns false.
    bool holds(SentSlot slot, const void* values, int words);

    std::array<SentValue, SENT_Count> sent{};

    std::int32_t projectionLocation = 0;
    std::int32_t modelviewLocation = 0;
    std::int32_t objectLocation = 0;
    std::int32_t cameraLocation = 0;
    std::int32_t textureSamplerLocation = 0;
    std::int32_t lightLocation = 0;
    std::int32_t phongLocation = 0;
    std::int32_t fogColorLocation = 0;
    std::int32_t fogEndLocation = 0;
    std::int32_t fogStartLocation = 0;
    std::int32_t timeLocation = 0;

    const Matrix4D* projection = nullptr;
    const Matrix4D* view = nullptr;
    const Matrix4D* object = nullptr;
    const Vector4D* camera = nullptr;
    const Vector4D* light = nullptr;
    std::int32_t textureSampler = 0;
    const Vector4D* phong = nullptr;
    const Vector4D* fogColor = nullptr;
    float fogEnd = 100.0f;
    float fogStart = 10.0f;
};
