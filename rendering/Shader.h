#pragma once

#include <cstdint>
#include <string>

// One GLSL source text and the OpenGL shader object compiled from it. A plain Shader has
// no stage and does not make; ShaderVertex and ShaderFragment fix the stage.
class Shader {
public:
    // Loads the shader entry points; needs a current context.
    static bool init();

    Shader() = default;
    explicit Shader(const std::string& source);
    virtual ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Replaces the source and logs it.
    virtual void setSource(const std::string& text);
    virtual void setFileName(const std::string& name);
    // Appends the lines of the file to the source, each ended by a line feed.
    virtual bool read();
    // Creates and compiles the shader object; logs the compiler's report on failure.
    virtual bool make();

    std::uint32_t getShaderRaw() const { return shaderName; }
    std::uint32_t getStage() const { return stage; }
    const std::string& getFileName() const { return fileName; }
    // Modifiable, so that the preprocessor can expand the source in place.
    std::string& getSource() { return source; }

protected:
    // For the stage subclasses: the OpenGL shader type they compile.
    explicit Shader(std::uint32_t shaderStage) : stage(shaderStage) {}

private:
    std::uint32_t shaderName = 0;
    std::uint32_t stage = 0;
    std::string source;
    std::string fileName;
};
