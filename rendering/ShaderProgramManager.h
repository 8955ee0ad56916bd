#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>

class ShaderProgram;

namespace korvum {

// Every shader program of the run, known by a short name: made on first request from the
// sources that its definition "shader<name>.gdef" names (with #include expansion), or else
// from "shaderV<name>.glsl" and "shaderF<name>.glsl", and kept until the manager goes.
class ShaderProgramManager : public Object {
    KORVUM_CLASS_NAME(ShaderProgramManager)

    using ProgramMap = std::map<std::string, std::unique_ptr<ShaderProgram>>;

    // The instance, or null before ShaderProgramManagerBase::init().
    static ShaderProgramManager* getInstance() { return single; }

    ~ShaderProgramManager() override;

    ShaderProgramManager(const ShaderProgramManager&) = delete;
    ShaderProgramManager& operator=(const ShaderProgramManager&) = delete;

    // The program under the name, made on first request; null when it cannot be made (a
    // later request tries again). The manager keeps ownership.
    ShaderProgram* getProgram(const std::string& name);
    // A new made program, or null; not stored.
    virtual std::unique_ptr<ShaderProgram> createProgram(const std::string& name);
    virtual std::unique_ptr<ShaderProgram> instantiateProgram() = 0;
    using Object::dump;
    virtual void dump();

    // Fills the program's shaders from the definition, or else from the fallback files.
    bool loadSource(ShaderProgram* program, const std::string& name);
    bool loadSourceFromDefinition(ShaderProgram* program, const std::string& name);
    bool loadSourceRaw(ShaderProgram* program, const std::string& name);
    bool parseShaderDefinition(ShaderProgram* program, const std::string& text);

    // Makes the program current unless the record says it already is.
    //
    // The record is kept honest: it is trusted only while it is also the program that
    // ShaderProgram last made current (ShaderProgram::getProgramInUse()). Any use() or
    // unUse() of another program, or the destruction of a program, outside the manager
    // therefore makes the next useProgram() call OpenGL again. A null program changes
    // nothing.
    void useProgram(ShaderProgram* program);
    // The program that useProgram made current, or null once it is no longer current.
    ShaderProgram* getCurrentProgram() const;

    void setPath(const std::string& directory) { path = directory; }
    const std::string& getPath() const { return path; }
    const ProgramMap& getPrograms() const { return programs; }

    static ShaderProgramManager* single;

protected:
    ShaderProgramManager() = default;

private:
    // The shader directory, ending with a slash.
    std::string path;
    ProgramMap programs;
    ShaderProgram* currentProgram = nullptr;
};

} // namespace korvum
