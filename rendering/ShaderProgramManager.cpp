#include "rendering/ShaderProgramManager.h"

#include "definition/TextFile.h"
#include "foundation/Log.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramInterpreter.h"
#include "rendering/ShaderVertex.h"

#include <iostream>

namespace korvum {

ShaderProgramManager* ShaderProgramManager::single = nullptr;

ShaderProgramManager::~ShaderProgramManager() {
    if (single == this) {
        single = nullptr;
    }
}

ShaderProgram* ShaderProgramManager::getProgram(const std::string& name) {
    const auto found = programs.find(name);
    if (found != programs.end()) {
        return found->second.get();
    }
    std::unique_ptr<ShaderProgram> program = createProgram(name);
    if (!program) {
        return nullptr;
    }
    ShaderProgram* made = program.get();
    programs.emplace(name, std::move(program));
    return made;
}

std::unique_ptr<ShaderProgram> ShaderProgramManager::createProgram(const std::string& name) {
    if (verbose) {
        std::cout << "[Information] creating program for " << name << std::endl;
    }
    std::unique_ptr<ShaderProgram> program = instantiateProgram();
    program->verbose = verbose;
    program->setCodeName(name);
    program->setVertexOwned(new ShaderVertex());
    program->setFragmentOwned(new ShaderFragment());
    if (!loadSource(program.get(), name)) {
        program.reset();
        std::cout << "[ERROR] Shader program not loadable !" << std::endl;
        return nullptr;
    }
    if (!program->make()) {
        program.reset();
        std::cout << "[ERROR] Shader program not makable !" << std::endl;
        return nullptr;
    }
    return program;
}

bool ShaderProgramManager::loadSource(ShaderProgram* program, const std::string& name) {
    if (loadSourceFromDefinition(program, name)) {
        return true;
    }
    // The fallback files are whole sources: what a definition appended before it failed
    // would only double them.
    program->getVertex()->getSource().clear();
    program->getFragment()->getSource().clear();
    return loadSourceRaw(program, name);
}

bool ShaderProgramManager::loadSourceFromDefinition(ShaderProgram* program, const std::string& name) {
    const std::string fileName = path + "shader" + name + ".gdef";
    if (verbose) {
        std::cout << "[Information] file for definition source: " << fileName << std::endl;
    }
    std::string text;
    if (!TextFile::read(fileName, text)) {
        std::cout << "[Warning] unable to open shader definition file" << std::endl;
        return false;
    }
    if (!parseShaderDefinition(program, text)) {
        Log() << "[Warning] shader definition " << fileName << " failed, trying the sources shaderV" << name
              << ".glsl and shaderF" << name << ".glsl instead";
        return false;
    }
    return true;
}

bool ShaderProgramManager::parseShaderDefinition(ShaderProgram* program, const std::string& text) {
    ShaderProgramInterpreter interpreter;
    interpreter.path = path;
    interpreter.setSource(text);
    interpreter.verbose = verbose;
    interpreter.program = program;
    return interpreter.execute();
}

bool ShaderProgramManager::loadSourceRaw(ShaderProgram* program, const std::string& name) {
    const std::string vertexFile = path + "shaderV" + name + ".glsl";
    if (verbose) {
        std::cout << "[Information] vertex name " << vertexFile << std::endl;
    }
    const std::string fragmentFile = path + "shaderF" + name + ".glsl";
    if (verbose) {
        std::cout << "[Information] fragment name " << fragmentFile << std::endl;
    }
    ShaderVertex* vertex = program->getVertex();
    vertex->setFileName(vertexFile);
    if (!vertex->read()) {
        return false;
    }
    if (verbose) {
        std::cout << "[Information] Vertex shader source read" << std::endl;
    }
    ShaderFragment* fragment = program->getFragment();
    fragment->setFileName(fragmentFile);
    if (!fragment->read()) {
        return false;
    }
    if (verbose) {
        std::cout << "[Information] Fragment shader source read" << std::endl;
    }
    return true;
}

void ShaderProgramManager::useProgram(ShaderProgram* program) {
    if (program == nullptr) {
        return;
    }
    if (program == getCurrentProgram()) {
        return;
    }
    program->use();
    currentProgram = ShaderProgram::getProgramInUse() == program ? program : nullptr;
}

ShaderProgram* ShaderProgramManager::getCurrentProgram() const {
    return ShaderProgram::getProgramInUse() == currentProgram ? currentProgram : nullptr;
}

void ShaderProgramManager::dump() {
    std::cout << "path: " << path << std::endl;
    std::cout << "isVerbose: " << (verbose ? 1 : 0) << std::endl;
    for (const auto& [name, program] : programs) {
        std::cout << "code Shader: " << name << std::endl;
        std::cout << "Shader: " << std::endl;
        program->dump();
    }
}

} // namespace korvum
