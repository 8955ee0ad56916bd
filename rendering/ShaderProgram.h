#pragma once

#include <cstdint>
#include <string>

class ShaderVertex;
class ShaderFragment;

// A vertex and a fragment shader linked into one OpenGL program object. Subclasses decide
// which attributes are bound before linking and which uniforms are looked up after it.
class ShaderProgram {
public:
    // Loads the program and uniform entry points; needs a current context.
    static bool init();

    ShaderProgram() = default;

    // Binds attribute indices; called by make() before linking. The base binds nothing and
    // refuses.
    virtual bool bindAttributes() = 0;
    // Looks the uniforms up; called by make() after a successful link.
    virtual bool bindUniforms() = 0;
    // Checks where the linker put the attributes; its result is the result of make().
    virtual bool checkAttributeBinding();
    // Makes no program current, then destroys the owned shaders and the program object.
    virtual ~ShaderProgram();
    virtual void dump();

    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The program takes the shader and destroys it with itself.
    void setVertexOwned(ShaderVertex* shader);
    void setFragmentOwned(ShaderFragment* shader);
    // The shader stays with its owner.
    void setVertex(ShaderVertex* shader);
    void setFragment(ShaderFragment* shader);
    void releaseVertex();
    void releaseFragment();

    ShaderVertex* getVertex() const { return vertex; }
    ShaderFragment* getFragment() const { return fragment; }

    // Makes both shaders, links them and binds the interface.
    bool make();

    void use();
    void unUse();

    // The program that use() made current last, or null once unUse() or the destruction of
    // a program has made none current. A use() that OpenGL refuses (a program that never
    // linked) leaves it as it was, as it leaves the current program.
    static const ShaderProgram* getProgramInUse() { return programInUse; }

    std::int32_t getUniformLocation(const std::string& name) const;
    std::int32_t getAttribLocation(const std::string& name) const;
    // Takes effect at the next link.
    void bindAttribLocation(std::uint32_t index, const std::string& name);

    // These act on the program currently in use.
    static void uniformMatrix4fv(std::int32_t location, std::int32_t count, bool transpose,
                                 const float* values);
    static void uniform1f(std::int32_t location, float value);
    static void uniform1i(std::int32_t location, std::int32_t value);
    static void uniform3fv(std::int32_t location, std::int32_t count, const float* values);
    static void uniform4fv(std::int32_t location, std::int32_t count, const float* values);

    std::uint32_t getProgramRaw() const { return programName; }
    const std::string& getCodeName() const { return codeName; }
    void setCodeName(const std::string& name) { codeName = name; }

    // Makes the binding steps print what they found.
    bool verbose = false;

private:
    void replaceVertex(ShaderVertex* shader, bool owned);
    void replaceFragment(ShaderFragment* shader, bool owned);
    // Detaches the shader object recorded as attached, if any, and forgets it.
    void detach(std::uint32_t& attachedShader);

    std::uint32_t programName = 0;
    bool vertexOwned = true;
    ShaderVertex* vertex = nullptr;
    bool fragmentOwned = true;
    ShaderFragment* fragment = nullptr;
    std::string codeName;
    bool linked = false;
    // The shader objects attached to the program object (0 for none).
    std::uint32_t attachedVertex = 0;
    std::uint32_t attachedFragment = 0;

    static const ShaderProgram* programInUse;
};
