#include "rendering/ShaderProgramManager.h"

#include "definition/TextFile.h"
#include "foundation/Log.h"
#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramInterpreter.h"
#include "rendering/ShaderVertex.h"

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
    Log::detail(*this) << "[Information] creating program for " << name;
    std::unique_ptr<ShaderProgram> program = instantiateProgram();
    program->verbose = verbose;
    program->setCodeName(name);
    program->setVertexOwned(new ShaderVertex());
    program->setFragmentOwned(new ShaderFragment());
    if (!loadSource(program.get(), name)) {
        program.reset();
        Log() << "[ERROR] Shader program not loadable !";
        return nullptr;
    }
    if (!program->make()) {
        program.reset();
        Log() << "[ERROR] Shader program not makable !";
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
    Log::detail(*this) << "[Information] file for definition source: " << fileName;
    std::string text;
    if (!TextFile::read(fileName, text)) {
        Log() << "[Warning] unable to open shader definition file";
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
    Log::detail(*this) << "[Information] vertex name " << vertexFile;
    const std::string fragmentFile = path + "shaderF" + name + ".glsl";
    Log::detail(*this) << "[Information] fragment name " << fragmentFile;
    ShaderVertex* vertex = program->getVertex();
    vertex->setFileName(vertexFile);
    if (!vertex->read()) {
        return false;
    }
    Log::detail(*this) << "[Information] Vertex shader source read";
    ShaderFragment* fragment = program->getFragment();
    fragment->setFileName(fragmentFile);
    if (!fragment->read()) {
        return false;
    }
    Log::detail(*this) << "[Information] Fragment shader source read";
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
    Log() << "path: " << path;
    Log() << "isVerbose: " << (verbose ? 1 : 0);
    for (const auto& [name, program] : programs) {
        Log() << "code Shader: " << name;
        Log() << "Shader: ";
        program->dump();
    }
}

} // namespace korvum
