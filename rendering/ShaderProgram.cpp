#include "rendering/ShaderProgram.h"

#include "foundation/Log.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/OpenGLError.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderVertex.h"

using korvum::Log;

namespace {

PFNGLCREATEPROGRAMPROC pglCreateProgram = nullptr;
PFNGLATTACHSHADERPROC pglAttachShader = nullptr;
PFNGLDETACHSHADERPROC pglDetachShader = nullptr;
PFNGLLINKPROGRAMPROC pglLinkProgram = nullptr;
PFNGLUSEPROGRAMPROC pglUseProgram = nullptr;
PFNGLGETPROGRAMIVPROC pglGetProgramiv = nullptr;
PFNGLDELETEPROGRAMPROC pglDeleteProgram = nullptr;
PFNGLGETUNIFORMLOCATIONPROC pglGetUniformLocation = nullptr;
PFNGLUNIFORMMATRIX4FVPROC pglUniformMatrix4fv = nullptr;
PFNGLGETATTRIBLOCATIONPROC pglGetAttribLocation = nullptr;
PFNGLUNIFORM1IPROC pglUniform1i = nullptr;
PFNGLUNIFORM1FPROC pglUniform1f = nullptr;
PFNGLUNIFORM3FVPROC pglUniform3fv = nullptr;
PFNGLUNIFORM4FVPROC pglUniform4fv = nullptr;
PFNGLBINDATTRIBLOCATIONPROC pglBindAttribLocation = nullptr;

} // namespace

const ShaderProgram* ShaderProgram::programInUse = nullptr;

bool ShaderProgram::init() {
    pglCreateProgram = nullptr;
    pglAttachShader = nullptr;
    pglDetachShader = nullptr;
    pglLinkProgram = nullptr;
    pglUseProgram = nullptr;
    pglGetProgramiv = nullptr;
    pglDeleteProgram = nullptr;
    pglGetUniformLocation = nullptr;
    pglUniformMatrix4fv = nullptr;
    pglGetAttribLocation = nullptr;
    pglUniform1i = nullptr;
    pglUniform1f = nullptr;
    pglUniform3fv = nullptr;
    pglUniform4fv = nullptr;
    pglBindAttribLocation = nullptr;
    return lookUpEntryPoint(pglCreateProgram, "glCreateProgram") &&
           lookUpEntryPoint(pglAttachShader, "glAttachShader") &&
           lookUpEntryPoint(pglDetachShader, "glDetachShader") &&
           lookUpEntryPoint(pglLinkProgram, "glLinkProgram") &&
           lookUpEntryPoint(pglUseProgram, "glUseProgram") &&
           lookUpEntryPoint(pglGetProgramiv, "glGetProgramiv") &&
           lookUpEntryPoint(pglDeleteProgram, "glDeleteProgram") &&
           lookUpEntryPoint(pglGetUniformLocation, "glGetUniformLocation") &&
           lookUpEntryPoint(pglUniformMatrix4fv, "glUniformMatrix4fv") &&
           lookUpEntryPoint(pglGetAttribLocation, "glGetAttribLocation") &&
           lookUpEntryPoint(pglUniform1i, "glUniform1i") && lookUpEntryPoint(pglUniform1f, "glUniform1f") &&
           lookUpEntryPoint(pglUniform3fv, "glUniform3fv") &&
           lookUpEntryPoint(pglUniform4fv, "glUniform4fv") &&
           lookUpEntryPoint(pglBindAttribLocation, "glBindAttribLocation");
}

bool ShaderProgram::bindAttributes() {
    return false;
}

bool ShaderProgram::checkAttributeBinding() {
    return true;
}

ShaderProgram::~ShaderProgram() {
    if (pglUseProgram != nullptr) {
        pglUseProgram(0);
    }
    programInUse = nullptr;
    releaseVertex();
    releaseFragment();
    if (programName != 0) {
        pglDeleteProgram(programName);
    }
}

void ShaderProgram::dump() {
    Log() << "program: " << programName;
    Log() << "codeName: " << codeName;
}

void ShaderProgram::detach(std::uint32_t& attachedShader) {
    if (attachedShader != 0) {
        pglDetachShader(programName, attachedShader);
        attachedShader = 0;
    }
}

void ShaderProgram::replaceVertex(ShaderVertex* shader, bool owned) {
    if (vertex != nullptr && vertexOwned) {
        detach(attachedVertex);
        delete vertex;
    }
    vertex = shader;
    vertexOwned = owned;
}

void ShaderProgram::replaceFragment(ShaderFragment* shader, bool owned) {
    if (fragment != nullptr && fragmentOwned) {
        detach(attachedFragment);
        delete fragment;
    }
    fragment = shader;
    fragmentOwned = owned;
}

void ShaderProgram::setVertexOwned(ShaderVertex* shader) {
    replaceVertex(shader, true);
}

void ShaderProgram::setFragmentOwned(ShaderFragment* shader) {
    replaceFragment(shader, true);
}

void ShaderProgram::setVertex(ShaderVertex* shader) {
    replaceVertex(shader, false);
}

void ShaderProgram::setFragment(ShaderFragment* shader) {
    replaceFragment(shader, false);
}

void ShaderProgram::releaseVertex() {
    if (vertex == nullptr) {
        return;
    }
    detach(attachedVertex);
    if (vertexOwned) {
        delete vertex;
    }
    vertex = nullptr;
}

void ShaderProgram::releaseFragment() {
    if (fragment == nullptr) {
        return;
    }
    detach(attachedFragment);
    if (fragmentOwned) {
        delete fragment;
    }
    fragment = nullptr;
}

bool ShaderProgram::make() {
    if (vertex == nullptr) {
        Log() << "[Error] failed to use vertices shader";
        return false;
    }
    if (fragment == nullptr) {
        Log() << "[Error] failed to use fragment shader";
        return false;
    }
    if (!vertex->make()) {
        Log() << "[Error] failed to make vertices shader";
        return false;
    }
    if (!fragment->make()) {
        Log() << "[Error] failed to make fragment shader";
        return false;
    }
    // Making again replaces the earlier program object instead of leaking it.
    if (programName != 0) {
        if (programInUse == this) {
            unUse();
        }
        // Deleting the program object detaches its shaders.
        pglDeleteProgram(programName);
        linked = false;
        attachedVertex = 0;
        attachedFragment = 0;
    }
    programName = pglCreateProgram();
    if (programName == 0) {
        return false;
    }
    attachedVertex = vertex->getShaderRaw();
    pglAttachShader(programName, attachedVertex);
    attachedFragment = fragment->getShaderRaw();
    pglAttachShader(programName, attachedFragment);
    if (!bindAttributes()) {
        return false;
    }
    pglLinkProgram(programName);
    GLint status = GL_FALSE;
    pglGetProgramiv(programName, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        Log() << "[Error] failed to link shader program";
        OpenGLError error;
        error.setProgram(programName);
        error.dump();
        return false;
    }
    linked = true;
    if (!bindUniforms()) {
        return false;
    }
    return checkAttributeBinding();
}

void ShaderProgram::use() {
    pglUseProgram(programName);
    if (programName == 0) {
        programInUse = nullptr;
    } else if (linked) {
        programInUse = this;
    }
}

void ShaderProgram::unUse() {
    pglUseProgram(0);
    programInUse = nullptr;
}

std::int32_t ShaderProgram::getUniformLocation(const std::string& name) const {
    return pglGetUniformLocation(programName, name.c_str());
}

std::int32_t ShaderProgram::getAttribLocation(const std::string& name) const {
    return pglGetAttribLocation(programName, name.c_str());
}

void ShaderProgram::bindAttribLocation(std::uint32_t index, const std::string& name) {
    pglBindAttribLocation(programName, index, name.c_str());
}

void ShaderProgram::uniformMatrix4fv(std::int32_t location, std::int32_t count, bool transpose,
                                     const float* values) {
    pglUniformMatrix4fv(location, count, transpose ? GL_TRUE : GL_FALSE, values);
}

void ShaderProgram::uniform1f(std::int32_t location, float value) {
    pglUniform1f(location, value);
}

void ShaderProgram::uniform1i(std::int32_t location, std::int32_t value) {
    pglUniform1i(location, value);
}

void ShaderProgram::uniform3fv(std::int32_t location, std::int32_t count, const float* values) {
    pglUniform3fv(location, count, values);
}

void ShaderProgram::uniform4fv(std::int32_t location, std::int32_t count, const float* values) {
    pglUniform4fv(location, count, values);
}
