#include "rendering/Shader.h"

#include "definition/TextFile.h"
#include "foundation/Log.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/OpenGLError.h"

#include <iostream>

using korvum::Log;

namespace {

PFNGLCREATESHADERPROC pglCreateShader = nullptr;
PFNGLSHADERSOURCEPROC pglShaderSource = nullptr;
PFNGLCOMPILESHADERPROC pglCompileShader = nullptr;
PFNGLGETSHADERIVPROC pglGetShaderiv = nullptr;
PFNGLDELETESHADERPROC pglDeleteShader = nullptr;

} // namespace

bool Shader::init() {
    pglCreateShader = nullptr;
    pglShaderSource = nullptr;
    pglCompileShader = nullptr;
    pglGetShaderiv = nullptr;
    pglDeleteShader = nullptr;
    return lookUpEntryPoint(pglCreateShader, "glCreateShader") &&
           lookUpEntryPoint(pglShaderSource, "glShaderSource") &&
           lookUpEntryPoint(pglCompileShader, "glCompileShader") &&
           lookUpEntryPoint(pglGetShaderiv, "glGetShaderiv") &&
           lookUpEntryPoint(pglDeleteShader, "glDeleteShader");
}

Shader::Shader(const std::string& text) {
    setSource(text);
}

Shader::~Shader() {
    if (shaderName != 0) {
        pglDeleteShader(shaderName);
    }
}

void Shader::setSource(const std::string& text) {
    source = text;
    Log() << "[information] Source shader: " << source;
}

void Shader::setFileName(const std::string& name) {
    fileName = name;
}

bool Shader::read() {
    if (!korvum::TextFile::read(fileName, source, korvum::DataFile::shaderSourceLimit)) {
        Log() << "[ERROR] unable to open source file";
        return false;
    }
    return true;
}

bool Shader::make() {
    // Making again replaces the earlier shader object instead of leaking it.
    if (shaderName != 0) {
        pglDeleteShader(shaderName);
    }
    shaderName = pglCreateShader(stage);
    if (shaderName == 0) {
        Log() << "[ERROR] failed to create shader";
        return false;
    }
    const GLchar* text = source.c_str();
    pglShaderSource(shaderName, 1, &text, nullptr);
    pglCompileShader(shaderName);

    GLint status = GL_FALSE;
    pglGetShaderiv(shaderName, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    Log() << "[ERROR] Failed to compile " << (stage == GL_FRAGMENT_SHADER ? "fragment" : "vertex")
          << " shader";
    OpenGLError error;
    error.setShader(shaderName);
    error.dump();
    return false;
}
