#include "rendering/ShaderProgramBase.h"

#include "foundation/Log.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"

#include <cstring>
#include <iterator>

using korvum::Log;

namespace {

// Four components of a vector, for the uniform calls that take arrays.
struct Components {
    explicit Components(const Vector4D& v) : values{v.x, v.y, v.z, v.w} {}
    float values[4];
};

enum class Kind { Matrix, Vector3, Vector4, Float, Integer };

int wordsOf(Kind kind) {
    switch (kind) {
    case Kind::Matrix:
        return 16;
    case Kind::Vector3:
        return 3;
    case Kind::Vector4:
        return 4;
    case Kind::Float:
    case Kind::Integer:
        break;
    }
    return 1;
}

struct StandardUniform {
    const char* name;
    Kind kind;
    // A program without it is refused; without another one, it is only warned about.
    bool required;
    const char* failure;
    const char* dumpLabel;
};

// Indexed by ShaderProgramBase::Uniform.
constexpr StandardUniform standardUniforms[] = {
    {"projection", Kind::Matrix, true, "[Error] binding of projection failed", "projectMatrixLoc: "},
    {"modelview", Kind::Matrix, true, "[Error] binding of modelview failed", "modelviewMatrixLoc: "},
    {"refObject", Kind::Matrix, true, "[Error] binding of matrix object failed", "objectMatrixLoc: "},
    {"light", Kind::Vector3, false, "[Warning] binding of light vector failed", "lightVecLoc: "},
    {"time", Kind::Float, false, "[Warning] binding of time elapse failed", "timeElapseLoc: "},
    {"camera", Kind::Vector3, false, "[Warning] binding of camera vector failed", "cameraVecLoc: "},
    {"textureSampler", Kind::Integer, false, "[Warning] binding of textureSampler int failed",
     "textureSamplerLoc: "},
    {"phong", Kind::Vector4, false, "[Warning] binding of phong vector failed", "phongVecLoc: "},
    {"fogcolor", Kind::Vector4, false, "[Warning] binding of fog vector failed", "fogVecLoc: "},
    {"fogstart", Kind::Float, false, "[Warning] binding of fog start failed", "fogStartLoc: "},
    {"fogend", Kind::Float, false, "[Warning] binding of fog end failed", "fogEndLoc: "},
};

const char* const bindingBanner = "---------------------------------------------------";
const char* const bindingBannerEnd = "---------------------------";

} // namespace

bool ShaderProgramBase::bindAttributes() {
    bindAttribLocation(positionIndex, "in_Position");
    bindAttribLocation(normalIndex, "in_Normal");
    bindAttribLocation(uvIndex, "in_UV");
    return true;
}

bool ShaderProgramBase::bindUniforms() {
    static_assert(std::size(standardUniforms) == UNIFORM_Count);
    // A new link starts every uniform from zero.
    for (UniformState& state : uniforms) {
        state.sentWords = 0;
    }
    for (int u = 0; u < UNIFORM_Count; ++u) {
        const StandardUniform& uniform = standardUniforms[u];
        uniforms[u].location = getUniformLocation(uniform.name);
        if (uniforms[u].location == -1) {
            Log() << uniform.failure;
            if (uniform.required) {
                return false;
            }
        }
    }
    if (verbose) {
        Log() << bindingBanner << " Start values At binding " << bindingBannerEnd;
        dump();
        Log() << bindingBanner << " End values At binding " << bindingBannerEnd;
    }
    return true;
}

bool ShaderProgramBase::checkAttributeBinding() {
    const char* const names[] = {"in_Position", "in_Normal", "in_UV"};
    std::int32_t locations[3];
    for (int i = 0; i < 3; ++i) {
        locations[i] = getAttribLocation(names[i]);
        Log::detail(*this) << "[Information] Attrib location for " << names[i] << ": "
                           << static_cast<std::uint32_t>(locations[i]);
    }
    if (locations[0] != static_cast<std::int32_t>(positionIndex)) {
        Log() << "[Error] binding of attribute in_Position failed";
        return false;
    }
    if (locations[1] != static_cast<std::int32_t>(normalIndex)) {
        Log() << "[Warning] binding of attribute in_Normal failed";
        return true;
    }
    if (locations[2] != static_cast<std::int32_t>(uvIndex)) {
        Log() << "[Warning] binding of attribute in_UV failed";
    }
    return true;
}

void ShaderProgramBase::dump() {
    ShaderProgram::dump();
    static constexpr Uniform dumpOrder[] = {
        UNIFORM_Projection, UNIFORM_View,     UNIFORM_Object, UNIFORM_Light,    UNIFORM_Camera, UNIFORM_Phong,
        UNIFORM_Sampler,    UNIFORM_FogColor, UNIFORM_FogEnd, UNIFORM_FogStart, UNIFORM_Time};
    static_assert(std::size(dumpOrder) == UNIFORM_Count);
    for (const Uniform uniform : dumpOrder) {
        Log() << standardUniforms[uniform].dumpLabel << locationOf(uniform);
    }
    Log() << "pProjection: " << projection;
    Log() << "pView: " << view;
    Log() << "pMObject: " << object;
    Log() << "pVecLight: " << light;
    Log() << "pVecCamera: " << camera;
    Log() << "textureSampler: " << static_cast<std::uint32_t>(textureSampler);
    Log() << "pVecPhong: " << phong;
    Log() << "pVecFogColor: " << fogColor;
    Log() << "fogEnd: " << fogEnd;
    Log() << "fogStart: " << fogStart;
}

void ShaderProgramBase::setMatrixProjection(const Matrix4D* matrix) {
    projection = matrix;
    upload(UNIFORM_Projection, matrix);
}

void ShaderProgramBase::setMatrixView(const Matrix4D* matrix) {
    view = matrix;
    upload(UNIFORM_View, matrix);
}

void ShaderProgramBase::updateView() {
    upload(UNIFORM_View, view);
}

void ShaderProgramBase::setMatrixObject(const Matrix4D* matrix) {
    object = matrix;
    upload(UNIFORM_Object, matrix);
}

void ShaderProgramBase::setLight(const Vector4D* vector) {
    light = vector;
    upload(UNIFORM_Light, vector);
}

void ShaderProgramBase::setCamera(const Vector4D* vector) {
    camera = vector;
    upload(UNIFORM_Camera, vector);
}

void ShaderProgramBase::setPhong(const Vector4D* vector) {
    phong = vector;
    upload(UNIFORM_Phong, vector);
}

void ShaderProgramBase::setFogColor(const Vector4D* vector) {
    fogColor = vector;
    upload(UNIFORM_FogColor, vector);
}

void ShaderProgramBase::setFogEnd(float value) {
    fogEnd = value;
    upload(UNIFORM_FogEnd, value);
}

void ShaderProgramBase::setFogStart(float value) {
    fogStart = value;
    upload(UNIFORM_FogStart, value);
}

void ShaderProgramBase::setTextureSampler(std::int32_t unit) {
    textureSampler = unit;
    if (locationOf(UNIFORM_Sampler) == -1) {
        Log() << "[Warning] attempt to change unmapped texture sampler in shaderprogram";
        return;
    }
    upload(UNIFORM_Sampler, unit);
}

void ShaderProgramBase::setTimeElapse(float value) {
    if (locationOf(UNIFORM_Time) == -1) {
        if (value != 0.0f) {
            Log() << "ERREUR";
        }
        return;
    }
    upload(UNIFORM_Time, value);
}

void ShaderProgramBase::upload(Uniform uniform, const Matrix4D* matrix) {
    if (matrix != nullptr) {
        send(uniform, matrix->m);
    }
}

void ShaderProgramBase::upload(Uniform uniform, const Vector4D* vector) {
    if (vector != nullptr) {
        const Components values(*vector);
        send(uniform, values.values);
    }
}

void ShaderProgramBase::upload(Uniform uniform, float value) {
    send(uniform, &value);
}

void ShaderProgramBase::upload(Uniform uniform, std::int32_t value) {
    send(uniform, &value);
}

void ShaderProgramBase::send(Uniform uniform, const void* values) {
    const Kind kind = standardUniforms[uniform].kind;
    UniformState& state = uniforms[uniform];
    if (holds(state, values, wordsOf(kind))) {
        return;
    }
    const float* floats = static_cast<const float*>(values);
    switch (kind) {
    case Kind::Matrix:
        uniformMatrix4fv(state.location, 1, false, floats);
        break;
    case Kind::Vector3:
        uniform3fv(state.location, 1, floats);
        break;
    case Kind::Vector4:
        uniform4fv(state.location, 1, floats);
        break;
    case Kind::Float:
        uniform1f(state.location, *floats);
        break;
    case Kind::Integer:
        uniform1i(state.location, *static_cast<const std::int32_t*>(values));
        break;
    }
}

bool ShaderProgramBase::holds(UniformState& state, const void* values, int words) {
    if (getProgramInUse() != this) {
        state.sentWords = 0;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(std::uint32_t);
    if (state.sentWords == words && std::memcmp(state.sentBits.data(), values, bytes) == 0) {
        return true;
    }
    state.sentWords = words;
    std::memcpy(state.sentBits.data(), values, bytes);
    return false;
}
