#include "rendering/GLEntryPoint.h"
#include "rendering/OpenGLError.h"
#include "rendering/ShaderProgramBase.h"
#include "tests/rendering/TempDirectory.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testshaders::lines;

namespace {

GLint currentProgram() {
    GLint name = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &name);
    return name;
}

class ShaderTest : public GlTest {
protected:
    std::filesystem::path writeFile(const std::string& name, const std::string& text) {
        return files.write(name, text);
    }

    TempDirectory files{"shader_test"};
};

} // namespace

TEST_F(ShaderTest, SourceIsLoggedWhenSet) {
    CoutCapture out;
    ShaderVertex shader("void main() {}");
    EXPECT_EQ(out.text(), "[information] Source shader: void main() {}\n");
    EXPECT_EQ(shader.getStage(), 35633u);
    EXPECT_EQ(ShaderFragment().getStage(), 35632u);
    EXPECT_EQ(Shader().getStage(), 0u);
}

TEST_F(ShaderTest, ReadAppendsEveryLineWithALineFeed) {
    const auto file = writeFile("twice.glsl", "line one\r\nline two");
    ShaderVertex shader;
    shader.setFileName(file.string());
    ASSERT_TRUE(shader.read());
    ASSERT_TRUE(shader.read());
    EXPECT_EQ(shader.getSource(), "line one\nline two\nline one\nline two\n");
}

TEST_F(ShaderTest, ReadOfAMissingFileFails) {
    ShaderFragment shader;
    shader.setFileName("/nonexistent/shader.glsl");
    CoutCapture out;
    EXPECT_FALSE(shader.read());
    EXPECT_EQ(out.text(), "[ERROR] unable to open source file\n");
    EXPECT_EQ(shader.getSource(), "");
}

TEST_F(ShaderTest, ValidShaderCompiles) {
    ShaderVertex shader;
    shader.getSource() = testshaders::fullVertex;
    CoutCapture out;
    EXPECT_TRUE(shader.make());
    EXPECT_NE(shader.getShaderRaw(), 0u);
    EXPECT_EQ(out.text(), "");
}

TEST_F(ShaderTest, ShaderWithoutStageIsNotCreated) {
    Shader shader;
    CoutCapture out;
    EXPECT_FALSE(shader.make());
    EXPECT_EQ(out.text(), "[ERROR] failed to create shader\n");
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(ShaderTest, FragmentCompileFailureNamesTheStage) {
    ShaderFragment shader;
    shader.getSource() = "#version 330 core\nvoid main() { x }\n";
    CoutCapture out;
    EXPECT_FALSE(shader.make());
    EXPECT_THAT(lines(out.text()), ElementsAre("[ERROR] Failed to compile fragment shader",
                                               StartsWith("[ERROR] OPENGL ERROR type shader: 0:2")));
}

TEST_F(ShaderTest, VertexSyntaxErrorStopsTheProgramBeforeTheFragment) {
    auto program = testshaders::program("#version 330 core\nvoid main() { gl_Position = vec4(1.0) }\n",
                                        testshaders::whiteFragment);
    CoutCapture out;
    EXPECT_FALSE(program->make());
    const auto printed = lines(out.text());
    ASSERT_THAT(printed, ElementsAre("[ERROR] Failed to compile vertex shader",
                                     StartsWith("[ERROR] OPENGL ERROR type shader: "),
                                     "[Error] failed to make vertices shader"));
    EXPECT_GT(printed[1].size(), std::string("[ERROR] OPENGL ERROR type shader: ").size());
    EXPECT_EQ(program->getFragment()->getShaderRaw(), 0u);
    EXPECT_EQ(program->getProgramRaw(), 0u);
}

TEST_F(ShaderTest, FragmentFailureIsReportedAfterItsOwnLines) {
    auto program =
        testshaders::program(testshaders::matricesVertex, "#version 330 core\nvoid main() { x }\n");
    CoutCapture out;
    EXPECT_FALSE(program->make());
    EXPECT_THAT(lines(out.text()), ElementsAre("[ERROR] Failed to compile fragment shader",
                                               StartsWith("[ERROR] OPENGL ERROR type shader: "),
                                               "[Error] failed to make fragment shader"));
}

TEST_F(ShaderTest, MissingShaderIsReported) {
    struct Case {
        bool withVertex;
        bool withFragment;
        const char* message;
    };
    for (const Case& c : {Case{false, true, "[Error] failed to use vertices shader\n"},
                          Case{true, false, "[Error] failed to use fragment shader\n"},
                          Case{false, false, "[Error] failed to use vertices shader\n"}}) {
        ShaderProgramBase program;
        if (c.withVertex) {
            program.setVertexOwned(new ShaderVertex());
        }
        if (c.withFragment) {
            program.setFragmentOwned(new ShaderFragment());
        }
        CoutCapture out;
        EXPECT_FALSE(program.make());
        EXPECT_EQ(out.text(), c.message);
    }
}

TEST_F(ShaderTest, LinkFailurePrintsTheProgramLog) {
    // The fragment calls a function that no stage defines: compiles, does not link.
    auto program = testshaders::program(testshaders::matricesVertex, R"(#version 330 core
vec4 shade();
out vec4 color;
void main() { color = shade(); }
)");
    CoutCapture out;
    EXPECT_FALSE(program->make());
    const auto printed = lines(out.text());
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], "[Error] failed to link shader program");
    EXPECT_THAT(printed[1], StartsWith("[ERROR] OPENGL ERROR type Program: "));
    EXPECT_NE(out.text().find("shade"), std::string::npos);
    EXPECT_NE(program->getProgramRaw(), 0u);
}

TEST_F(ShaderTest, ProgramLogComesBeforeShaderLog) {
    auto failedLink = testshaders::program(testshaders::matricesVertex, R"(#version 330 core
vec4 shade();
out vec4 color;
void main() { color = shade(); }
)");
    ShaderFragment failedCompile;
    failedCompile.getSource() = "#version 330 core\nvoid main() { x }\n";
    {
        CoutCapture quiet;
        ASSERT_FALSE(failedLink->make());
        ASSERT_FALSE(failedCompile.make());
    }
    OpenGLError error;
    error.setShader(failedCompile.getShaderRaw());
    error.setProgram(failedLink->getProgramRaw());
    CoutCapture out;
    error.dump();
    const auto printed = lines(out.text());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_THAT(printed[0], StartsWith("[ERROR] OPENGL ERROR type Program: "));
    EXPECT_THAT(printed[1], StartsWith("[ERROR] OPENGL ERROR type shader: "));

    CoutCapture none;
    OpenGLError().dump();
    EXPECT_EQ(none.text(), "");
}

TEST_F(ShaderTest, LongLogIsCutToTheBuffer) {
    // Every statement is an error of its own: the compiler's log runs far past the buffer.
    std::string body;
    for (int i = 0; i < 400; ++i) {
        body += "undeclared_variable_number_" + std::to_string(i) + " = 1.0;\n";
    }
    ShaderFragment shader;
    shader.getSource() = "#version 330 core\nvoid main() {\n" + body + "}\n";
    CoutCapture out;
    ASSERT_FALSE(shader.make());
    const std::string prefix = "[ERROR] OPENGL ERROR type shader: ";
    const std::string text = out.text();
    const auto start = text.find(prefix);
    ASSERT_NE(start, std::string::npos);
    // The log is cut to 8191 characters; only a final line break of the cut text may go.
    const std::string printed = text.substr(start + prefix.size());
    EXPECT_LE(printed.size(), 8191u + 1u);
    EXPECT_GE(printed.size(), 8191u - 1u);
}

TEST_F(ShaderTest, LinkedShadersOutliveTheProgram) {
    ShaderVertex vertex;
    ShaderFragment fragment;
    vertex.getSource() = testshaders::matricesVertex;
    fragment.getSource() = testshaders::whiteFragment;
    {
        ShaderProgramBase program;
        program.setVertex(&vertex);
        program.setFragment(&fragment);
        CoutCapture quiet;
        ASSERT_TRUE(program.make());
    }
    // Still ours: the objects are intact and their shaders still compile into a new program.
    EXPECT_NE(vertex.getShaderRaw(), 0u);
    ShaderProgramBase again;
    again.setVertex(&vertex);
    again.setFragment(&fragment);
    CoutCapture quiet;
    EXPECT_TRUE(again.make());
}

TEST_F(ShaderTest, ReplacingAnOwnedShaderDestroysItButNotALinkedOne) {
    ShaderVertex linked;
    ShaderProgramBase program;
    program.setVertex(&linked);
    program.setVertexOwned(new ShaderVertex());
    EXPECT_EQ(linked.getStage(), 35633u); // still alive (the sanitizer build checks the memory)
    program.setVertexOwned(new ShaderVertex());
    program.setVertex(&linked);
    EXPECT_EQ(program.getVertex(), &linked);
    program.releaseVertex();
    EXPECT_EQ(program.getVertex(), nullptr);
    EXPECT_EQ(linked.getStage(), 35633u);
}

TEST_F(ShaderTest, DestroyingAnyProgramLeavesNoneCurrent) {
    auto current = testshaders::program(testshaders::matricesVertex, testshaders::whiteFragment);
    auto other = testshaders::program(testshaders::matricesVertex, testshaders::whiteFragment);
    {
        CoutCapture quiet;
        ASSERT_TRUE(current->make());
        ASSERT_TRUE(other->make());
    }
    current->use();
    ASSERT_EQ(currentProgram(), static_cast<GLint>(current->getProgramRaw()));
    EXPECT_EQ(ShaderProgram::getProgramInUse(), current.get());
    other.reset();
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(ShaderProgram::getProgramInUse(), nullptr);

    current->use();
    current->unUse();
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(ShaderProgram::getProgramInUse(), nullptr);
}

TEST_F(ShaderTest, UseOfAProgramThatNeverLinkedChangesNothing) {
    auto good = testshaders::program(testshaders::matricesVertex, testshaders::whiteFragment);
    auto unlinked = testshaders::program(testshaders::matricesVertex, R"(#version 330 core
vec4 shade();
out vec4 color;
void main() { color = shade(); }
)");
    {
        CoutCapture quiet;
        ASSERT_TRUE(good->make());
        ASSERT_FALSE(unlinked->make());
    }
    good->use();
    unlinked->use();
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(currentProgram(), static_cast<GLint>(good->getProgramRaw()));
    EXPECT_EQ(ShaderProgram::getProgramInUse(), good.get());
    good->unUse();
}

TEST_F(ShaderTest, UniformThatNoStageReadsHasNoLocation) {
    auto program = testshaders::program(R"(#version 330 core
in vec3 in_Position;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
uniform vec3 unread;
void main() { gl_Position = projection * modelview * refObject * vec4(in_Position, 1.0); }
)",
                                        testshaders::whiteFragment);
    CoutCapture quiet;
    ASSERT_TRUE(program->make());
    EXPECT_EQ(program->getUniformLocation("unread"), -1);
    EXPECT_NE(program->getUniformLocation("projection"), -1);
    EXPECT_EQ(program->getAttribLocation("in_Position"), 0);
}

TEST_F(ShaderTest, DumpShowsNameAndCodeName) {
    auto program = testshaders::program(testshaders::matricesVertex, testshaders::whiteFragment);
    program->setCodeName("Plain");
    CoutCapture out;
    program->ShaderProgram::dump();
    EXPECT_EQ(out.text(), "program: 0\ncodeName: Plain\n");
}

TEST_F(ShaderTest, EmptyLogPrintsThePrefixAlone) {
    ShaderVertex shader;
    shader.getSource() = testshaders::matricesVertex;
    {
        CoutCapture quiet;
        ASSERT_TRUE(shader.make());
    }
    OpenGLError error;
    error.setShader(shader.getShaderRaw());
    CoutCapture out;
    error.dump();
    EXPECT_EQ(out.text(), "[ERROR] OPENGL ERROR type shader: \n");
}
