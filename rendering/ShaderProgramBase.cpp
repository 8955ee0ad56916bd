#include "rendering/ShaderProgramBase.h"

#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"

#include <cstring>
#include <iostream>

namespace {

// Four components of a vector, for the uniform calls that take arrays.
struct Components {
    explicit Components(const Vector4D& v) : values{v.x, v.y, v.z, v.w} {}
    float values[4];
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
    // A new link starts every uniform from zero.
    sent = {};
    projectionLocation = getUniformLocation("projection");
    if (projectionLocation == -1) {
        std::cout << "[Error] binding of projection failed" << std::endl;
        return false;
    }
    modelviewLocation = getUniformLocation("modelview");
    if (modelviewLocation == -1) {
        std::cout << "[Error] binding of modelview failed" << std::endl;
        return false;
    }
    objectLocation = getUniformLocation("refObject");
    if (objectLocation == -1) {
        std::cout << "[Error] binding of matrix object failed" << std::endl;
        return false;
    }

    struct Optional {
        std::int32_t& location;
        const char* name;
        const char* warning;
    };
    const Optional optionals[] = {
        {lightLocation, "light", "[Warning] binding of light vector failed"},
        {timeLocation, "time", "[Warning] binding of time elapse failed"},
        {cameraLocation, "camera", "[Warning] binding of camera vector failed"},
        {textureSamplerLocation, "textureSampler", "[Warning] binding of textureSampler int failed"},
        {phongLocation, "phong", "[Warning] binding of phong vector failed"},
        {fogColorLocation, "fogcolor", "[Warning] binding of fog vector failed"},
        {fogStartLocation, "fogstart", "[Warning] binding of fog start failed"},
        {fogEndLocation, "fogend", "[Warning] binding of fog end failed"},
    };
    for (const Optional& uniform : optionals) {
        uniform.location = getUniformLocation(uniform.name);
        if (uniform.location == -1) {
            std::cout << uniform.warning << std::endl;
        }
    }

    if (verbose) {
        std::cout << bindingBanner << " Start values At binding " << bindingBannerEnd << std::endl;
        dump();
        std::cout << bindingBanner << " End values At binding " << bindingBannerEnd << std::endl;
    }
    return true;
}

bool ShaderProgramBase::checkAttributeBinding() {
    const char* const names[] = {"in_Position", "in_Normal", "in_UV"};
    std::int32_t locations[3];
    for (int i = 0; i < 3; ++i) {
        locations[i] = getAttribLocation(names[i]);
        if (verbose) {
            std::cout << "[Information] Attrib location for " << names[i] << ": "
                      << static_cast<std::uint32_t>(locations[i]) << std::endl;
        }
    }
    if (locations[0] != static_cast<std::int32_t>(positionIndex)) {
        std::cout << "[Error] binding of attribute in_Position failed" << std::endl;
        return false;
    }
    if (locations[1] != static_cast<std::int32_t>(normalIndex)) {
        std::cout << "[Warning] binding of attribute in_Normal failed" << std::endl;
        return true;
    }
    if (locations[2] != static_cast<std::int32_t>(uvIndex)) {
        std::cout << "[Warning] binding of attribute in_UV failed" << std::endl;
    }
    return true;
}

void ShaderProgramBase::dump() {
    ShaderProgram::dump();
    std::cout << "projectMatrixLoc: " << projectionLocation << std::endl;
    std::cout << "modelviewMatrixLoc: " << modelviewLocation << std::endl;
    std::cout << "objectMatrixLoc: " << objectLocation << std::endl;
    std::cout << "lightVecLoc: " << lightLocation << std::endl;
    std::cout << "cameraVecLoc: " << cameraLocation << std::endl;
    std::cout << "phongVecLoc: " << phongLocation << std::endl;
    std::cout << "textureSamplerLoc: " << textureSamplerLocation << std::endl;
    std::cout << "fogVecLoc: " << fogColorLocation << std::endl;
    std::cout << "fogEndLoc: " << fogEndLocation << std::endl;
    std::cout << "fogStartLoc: " << fogStartLocation << std::endl;
    std::cout << "timeElapseLoc: " << timeLocation << std::endl;
    std::cout << "pProjection: " << projection << std::endl;
    std::cout << "pView: " << view << std::endl;
    std::cout << "pMObject: " << object << std::endl;
    std::cout << "pVecLight: " << light << std::endl;
    std::cout << "pVecCamera: " << camera << std::endl;
    std::cout << "textureSampler: " << static_cast<std::uint32_t>(textureSampler) << std::endl;
    std::cout << "pVecPhong: " << phong << std::endl;
    std::cout << "pVecFogColor: " << fogColor << std::endl;
    std::cout << "fogEnd: " << fogEnd << std::endl;
    std::cout << "fogStart: " << fogStart << std::endl;
}

void ShaderProgramBase::setMatrixProjection(const Matrix4D* matrix) {
    projection = matrix;
    if (matrix != nullptr) {
        if (!holds(SENT_Projection, matrix->m, 16)) {
            uniformMatrix4fv(projectionLocation, 1, false, matrix->m);
        }
    }
}

void ShaderProgramBase::setMatrixView(const Matrix4D* matrix) {
    view = matrix;
    if (matrix != nullptr) {
        if (!holds(SENT_View, matrix->m, 16)) {
            uniformMatrix4fv(modelviewLocation, 1, false, matrix->m);
        }
    }
}

void ShaderProgramBase::updateView() {
    if (view != nullptr) {
        if (!holds(SENT_View, view->m, 16)) {
            uniformMatrix4fv(modelviewLocation, 1, false, view->m);
        }
    }
}

void ShaderProgramBase::setMatrixObject(const Matrix4D* matrix) {
    object = matrix;
    if (matrix != nullptr) {
        if (!holds(SENT_Object, matrix->m, 16)) {
            uniformMatrix4fv(objectLocation, 1, false, matrix->m);
        }
    }
}

void ShaderProgramBase::setLight(const Vector4D* vector) {
    light = vector;
    if (vector != nullptr) {
        const Components values(*vector);
        if (!holds(SENT_Light, values.values, 3)) {
            uniform3fv(lightLocation, 1, values.values);
        }
    }
}

void ShaderProgramBase::setCamera(const Vector4D* vector) {
    camera = vector;
    if (vector != nullptr) {
        const Components values(*vector);
        if (!holds(SENT_Camera, values.values, 3)) {
            uniform3fv(cameraLocation, 1, values.values);
        }
    }
}

void ShaderProgramBase::setPhong(const Vector4D* vector) {
    phong = vector;
    if (vector != nullptr) {
        const Components values(*vector);
        if (!holds(SENT_Phong, values.values, 4)) {
            uniform4fv(phongLocation, 1, values.values);
        }
    }
}

void ShaderProgramBase::setFogColor(const Vector4D* vector) {
    fogColor = vector;
    if (vector != nullptr) {
        const Components values(*vector);
        if (!holds(SENT_FogColor, values.values, 4)) {
            uniform4fv(fogColorLocation, 1, values.values);
        }
    }
}

void ShaderProgramBase::setFogEnd(float value) {
    fogEnd = value;
    if (!holds(SENT_FogEnd, &value, 1)) {
        uniform1f(fogEndLocation, value);
    }
}

void ShaderProgramBase::setFogStart(float value) {
    fogStart = value;
    if (!holds(SENT_FogStart, &value, 1)) {
        uniform1f(fogStartLocation, value);
    }
}

void ShaderProgramBase::setTextureSampler(std::int32_t unit) {
    textureSampler = unit;
    if (textureSamplerLocation == -1) {
        std::cout << "[Warning] attempt to change unmapped texture sampler in shaderprogram" << std::endl;
        return;
    }
    if (!holds(SENT_Sampler, &unit, 1)) {
        uniform1i(textureSamplerLocation, unit);
    }
}

void ShaderProgramBase::setTimeElapse(float value) {
    if (timeLocation == -1) {
        if (value != 0.0f) {
            std::cout << "ERREUR" << std::endl;
        }
        return;
    }
    if (!holds(SENT_Time, &value, 1)) {
        uniform1f(timeLocation, value);
    }
}

bool ShaderProgramBase::holds(SentSlot slot, const void* values, int words) {
    SentValue& last = sent[slot];
    if (getProgramInUse() != this) {
        last.words = 0;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(std::uint32_t);
    if (last.words == words && std::memcmp(last.bits.data(), values, bytes) == 0) {
        return true;
    }
    last.words = words;
    std::memcpy(last.bits.data(), values, bytes);
    return false;
}
