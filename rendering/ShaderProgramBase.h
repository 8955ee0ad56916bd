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

    std::int32_t getProjectionLocation() const { return locationOf(UNIFORM_Projection); }
    std::int32_t getModelviewLocation() const { return locationOf(UNIFORM_View); }
    std::int32_t getObjectLocation() const { return locationOf(UNIFORM_Object); }
    std::int32_t getCameraLocation() const { return locationOf(UNIFORM_Camera); }
    std::int32_t getTextureSamplerLocation() const { return locationOf(UNIFORM_Sampler); }
    std::int32_t getLightLocation() const { return locationOf(UNIFORM_Light); }
    std::int32_t getPhongLocation() const { return locationOf(UNIFORM_Phong); }
    std::int32_t getFogColorLocation() const { return locationOf(UNIFORM_FogColor); }
    std::int32_t getFogEndLocation() const { return locationOf(UNIFORM_FogEnd); }
    std::int32_t getFogStartLocation() const { return locationOf(UNIFORM_FogStart); }
    std::int32_t getTimeLocation() const { return locationOf(UNIFORM_Time); }

    float getFogEnd() const { return fogEnd; }
    float getFogStart() const { return fogStart; }

private:
    // The standard uniforms, in the order they are looked up after a link.
    enum Uniform {
        UNIFORM_Projection,
        UNIFORM_View,
        UNIFORM_Object,
        UNIFORM_Light,
        UNIFORM_Time,
        UNIFORM_Camera,
        UNIFORM_Sampler,
        UNIFORM_Phong,
        UNIFORM_FogColor,
        UNIFORM_FogStart,
        UNIFORM_FogEnd,
        UNIFORM_Count
    };
    // A uniform's location in this program and the value it last received, so that setting
    // a value the program already holds sends nothing. Both are forgotten at every link.
    struct UniformState {
        std::int32_t location = 0;
        std::array<std::uint32_t, 16> sentBits{};
        int sentWords = 0; // 0: unknown
    };

    std::int32_t locationOf(Uniform uniform) const { return uniforms[uniform].location; }

    // The one upload path: sends the value to the uniform unless this program is in use and
    // already holds it. A null pointer sends nothing.
    void upload(Uniform uniform, const Matrix4D* matrix);
    void upload(Uniform uniform, const Vector4D* vector);
    void upload(Uniform uniform, float value);
    void upload(Uniform uniform, std::int32_t value);
    void send(Uniform uniform, const void* values);
    // True when this program is in use and already holds these words for the uniform;
    // otherwise records them (only while in use, where the upload lands) and returns false.
    bool holds(UniformState& state, const void* values, int words);

    std::array<UniformState, UNIFORM_Count> uniforms{};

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
