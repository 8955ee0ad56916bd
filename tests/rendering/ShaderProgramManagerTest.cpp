#include "rendering/ShaderProgramManager.h"
#include "foundation/Matrix4D.h"
#include "rendering/GLEntryPoint.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "tests/rendering/DrawHelpers.h"
#include "tests/rendering/TempDirectory.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

using korvum::ShaderProgramManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testshaders::lines;

namespace {

// The texture-free standard program, its fragment split over an include.
const std::string includedFragment = R"(#version 330 core
#include "tint.glsl"
out vec4 color;
void main()
{
    color = tint;
}
)";

const std::string tint = "const vec4 tint = vec4(0.0, 1.0, 0.0, 1.0);";

std::string definition(const std::string& vertexFile, const std::string& fragmentFile) {
    return "<vertex>\n  <file>" + vertexFile + "</file>\n</vertex>\n<fragment><file>" + fragmentFile +
           "</file>\n</fragment>\n";
}

GLint currentProgram() {
    GLint name = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &name);
    return name;
}

// Changes the current program without any engine class knowing.
void glUseProgramBehindTheEngine(GLuint name) {
    static PFNGLUSEPROGRAMPROC useProgram = nullptr;
    if (useProgram == nullptr) {
        lookUpEntryPoint(useProgram, "glUseProgram");
    }
    useProgram(name);
}

class ShaderProgramManagerTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        manager = ShaderProgramManager::getInstance();
        ASSERT_NE(manager, nullptr);
        files = std::make_unique<TempDirectory>("manager_test");
        directory = files->path();
        previousPath = manager->getPath();
        manager->setPath(dir());
    }

    void TearDown() override {
        manager->setPath(previousPath);
        manager->verbose = false;
        files.reset();
    }

    // The shader directory, with its final slash.
    std::string dir() const { return directory.string() + "/"; }

    void write(const std::string& name, const std::string& text) const { files->write(name, text); }

    // Program names are unique per test: the manager keeps what it made for the whole run.
    std::string unique(const std::string& name) const {
        return name + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    ShaderProgram* get(const std::string& name, std::string* printed) {
        CoutCapture out;
        ShaderProgram* program = manager->getProgram(name);
        *printed = out.text();
        return program;
    }

    ShaderProgramManager* manager = nullptr;
    std::unique_ptr<TempDirectory> files;
    std::filesystem::path directory;
    std::string previousPath;
};

const std::vector<std::string> matricesWarnings = {
    "[Warning] binding of light vector failed",       "[Warning] binding of time elapse failed",
    "[Warning] binding of camera vector failed",      "[Warning] binding of textureSampler int failed",
    "[Warning] binding of phong vector failed",       "[Warning] binding of fog vector failed",
    "[Warning] binding of fog start failed",          "[Warning] binding of fog end failed",
    "[Warning] binding of attribute in_Normal failed"};

} // namespace

TEST_F(ShaderProgramManagerTest, DefinitionWithIncludeBuildsAWorkingProgram) {
    const std::string name = unique("Included");
    write("shader" + name + ".gdef", definition("plain.vert.glsl", "plain.frag.glsl"));
    write("plain.vert.glsl", testshaders::matricesVertex);
    write("plain.frag.glsl", includedFragment);
    write("tint.glsl", tint + "\n");

    std::string printed;
    ShaderProgram* program = get(name, &printed);
    ASSERT_NE(program, nullptr) << printed;
    std::vector<std::string> expected = {"[Information] tag being parsed: vertex",
                                         "[Information] tag being parsed: file",
                                         "[Information] tag being parsed: fragment",
                                         "[Information] tag being parsed: file",
                                         "[Information] vertex is being processed",
                                         "[Information] file name: " + dir() + "/plain.vert.glsl",
                                         "[Information] fragment is being processed",
                                         "[Information] file name: " + dir() + "/plain.frag.glsl"};
    expected.insert(expected.end(), matricesWarnings.begin(), matricesWarnings.end());
    EXPECT_THAT(lines(printed), ElementsAreArray(expected));
    EXPECT_EQ(program->getCodeName(), name);
    EXPECT_NE(program->getFragment()->getSource().find(tint), std::string::npos);
    EXPECT_EQ(program->getFragment()->getSource().find("#include"), std::string::npos);

    // It draws with the colour that only the included file defines.
    auto* base = static_cast<ShaderProgramBase*>(program);
    const Matrix4D identity = Matrix4D::getI4();
    manager->useProgram(base);
    base->setMatrixProjection(&identity);
    base->setMatrixView(&identity);
    base->setMatrixObject(&identity);
    GLBaseStructure triangle;
    testdraw::make(triangle, {{-1, -1, 0, 0}, {1, -1, 0, 0}, {-1, 1, 0, 0}}, {0, 1, 2});
    GlContext::get().clear(0.0f, 0.0f, 0.0f);
    triangle.draw();
    EXPECT_EQ(GlContext::get().pixel(8, 8), 0x00FF00FFu);
    base->unUse();
}

TEST_F(ShaderProgramManagerTest, OtherTopLevelElementsAreIgnored) {
    const std::string name = unique("Extra");
    write("shader" + name + ".gdef", "<comment>any text</comment>\n" + definition("v.glsl", "f.glsl"));
    write("v.glsl", testshaders::matricesVertex);
    write("f.glsl", testshaders::whiteFragment);
    std::string printed;
    EXPECT_NE(get(name, &printed), nullptr) << printed;
}

TEST_F(ShaderProgramManagerTest, FallbackRouteWarnsAndDoesNotPreprocess) {
    const std::string name = unique("Raw");
    // A directive in a fallback source stays as it is (and is harmless inside a comment).
    write("shaderV" + name + ".glsl", testshaders::matricesVertex + "// #include \"absent.glsl\"\n");
    write("shaderF" + name + ".glsl", testshaders::whiteFragment);
    std::string printed;
    ShaderProgram* program = get(name, &printed);
    ASSERT_NE(program, nullptr) << printed;
    std::vector<std::string> expected = {"[Warning] unable to open shader definition file"};
    expected.insert(expected.end(), matricesWarnings.begin(), matricesWarnings.end());
    EXPECT_THAT(lines(printed), ElementsAreArray(expected));
    EXPECT_NE(program->getVertex()->getSource().find("#include \"absent.glsl\""), std::string::npos);
}

TEST_F(ShaderProgramManagerTest, BrokenDefinitionFallsBackToWholeFallbackSources) {
    const std::string name = unique("Half");
    // The vertex file of the definition loads, its fragment file is missing.
    write("shader" + name + ".gdef", definition("v.glsl", "missing.glsl"));
    write("v.glsl", testshaders::matricesVertex);
    write("shaderV" + name + ".glsl", testshaders::matricesVertex);
    write("shaderF" + name + ".glsl", testshaders::whiteFragment);
    std::string printed;
    ShaderProgram* program = get(name, &printed);
    ASSERT_NE(program, nullptr) << printed;
    EXPECT_THAT(lines(printed), Contains("[ERROR] unable to open source file"));
    EXPECT_EQ(program->getVertex()->getSource(), testshaders::matricesVertex);
}

TEST_F(ShaderProgramManagerTest, MissingFilesOnBothRoutesAreNotLoadable) {
    const std::string name = unique("Nowhere");
    write("shader" + name + ".gdef", definition("missing.glsl", "missing.glsl"));
    std::string printed;
    EXPECT_EQ(get(name, &printed), nullptr);
    EXPECT_THAT(lines(printed),
                ElementsAre("[Information] tag being parsed: vertex", "[Information] tag being parsed: file",
                            "[Information] tag being parsed: fragment",
                            "[Information] tag being parsed: file", "[Information] vertex is being processed",
                            "[Information] file name: " + dir() + "/missing.glsl",
                            "[ERROR] unable to open source file",
                            "[Warning] shader definition " + dir() + "shader" + name +
                                ".gdef failed, trying the sources shaderV" + name + ".glsl and shaderF" +
                                name + ".glsl instead",
                            "[ERROR] unable to open source file", "[ERROR] Shader program not loadable !"));
    EXPECT_EQ(manager->getPrograms().count(name), 0u);
}

TEST_F(ShaderProgramManagerTest, DefinitionFailuresFallBack) {
    // Each definition fails in its own way; the fallback files then make the program.
    const std::pair<const char*, std::string> cases[] = {
        {"Empty", ""},
        {"Unparsable", "<vertex><file>v.glsl</file></Vertex>\n"},
        {"NoFile", "<vertex><name>v.glsl</name></vertex>\n"},
        {"MissingInclude", definition("v.glsl", "includes.glsl")},
    };
    write("v.glsl", testshaders::matricesVertex);
    write("includes.glsl", "#include \"absent.glsl\"\n");
    for (const auto& [label, text] : cases) {
        const std::string name = unique(label);
        write("shader" + name + ".gdef", text);
        write("shaderV" + name + ".glsl", testshaders::matricesVertex);
        write("shaderF" + name + ".glsl", testshaders::whiteFragment);
        std::string printed;
        EXPECT_NE(get(name, &printed), nullptr) << label << "\n" << printed;
    }
}

TEST_F(ShaderProgramManagerTest, FailingNameIsRetriedWithAllItsMessages) {
    const std::string name = unique("Broken");
    write("shaderV" + name + ".glsl", "#version 330 core\nvoid main() { gl_Position = vec4(1.0) }\n");
    write("shaderF" + name + ".glsl", testshaders::whiteFragment);
    std::string first;
    std::string second;
    EXPECT_EQ(get(name, &first), nullptr);
    EXPECT_EQ(get(name, &second), nullptr);
    EXPECT_EQ(lines(first).back(), "[ERROR] Shader program not makable !");
    EXPECT_THAT(lines(first), Contains("[Error] failed to make vertices shader"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(manager->getPrograms().count(name), 0u);

    // Once the file is mended, the next request makes it.
    write("shaderV" + name + ".glsl", testshaders::matricesVertex);
    std::string third;
    EXPECT_NE(get(name, &third), nullptr);
}

TEST_F(ShaderProgramManagerTest, SucceedingNameIsMadeOnce) {
    const std::string name = unique("Once");
    write("shaderV" + name + ".glsl", testshaders::matricesVertex);
    write("shaderF" + name + ".glsl", testshaders::whiteFragment);
    std::string first;
    ShaderProgram* program = get(name, &first);
    ASSERT_NE(program, nullptr);
    std::string second;
    EXPECT_EQ(get(name, &second), program);
    EXPECT_EQ(second, "");
    EXPECT_EQ(manager->getPrograms().at(name).get(), program);
}

TEST_F(ShaderProgramManagerTest, VerboseManagerReportsEachStep) {
    const std::string name = unique("Told");
    write("shaderV" + name + ".glsl", testshaders::fullVertex);
    write("shaderF" + name + ".glsl", testshaders::fullFragment);
    manager->verbose = true;
    std::string printed;
    ShaderProgram* program = get(name, &printed);
    ASSERT_NE(program, nullptr) << printed;
    EXPECT_TRUE(program->verbose);
    const auto printedLines = lines(printed);
    ASSERT_GE(printedLines.size(), 7u);
    EXPECT_THAT(std::vector<std::string>(printedLines.begin(), printedLines.begin() + 7),
                ElementsAre("[Information] creating program for " + name,
                            "[Information] file for definition source: " + dir() + "shader" + name + ".gdef",
                            "[Warning] unable to open shader definition file",
                            "[Information] vertex name " + dir() + "shaderV" + name + ".glsl",
                            "[Information] fragment name " + dir() + "shaderF" + name + ".glsl",
                            "[Information] Vertex shader source read",
                            "[Information] Fragment shader source read"));
    EXPECT_THAT(printedLines, Contains("[Information] Attrib location for in_UV: 2"));
}

TEST_F(ShaderProgramManagerTest, VerboseDefinitionShowsTheExpandedSource) {
    const std::string name = unique("Expanded");
    write("shader" + name + ".gdef", definition("v.glsl", "f.glsl"));
    write("v.glsl", testshaders::matricesVertex);
    write("f.glsl", includedFragment);
    write("tint.glsl", tint + "\n");
    manager->verbose = true;
    std::string printed;
    ASSERT_NE(get(name, &printed), nullptr) << printed;
    EXPECT_NE(
        printed.find("[Information] source after processing: #version 330 core\n" + tint + "\n\nout vec4"),
        std::string::npos)
        << printed;
    EXPECT_THAT(lines(printed), Contains("[Information] end of source  "));
}

TEST_F(ShaderProgramManagerTest, RecordOfTheCurrentProgramFollowsWhatIsCurrent) {
    const std::string nameA = unique("A");
    const std::string nameB = unique("B");
    for (const std::string& name : {nameA, nameB}) {
        write("shaderV" + name + ".glsl", testshaders::matricesVertex);
        write("shaderF" + name + ".glsl", testshaders::whiteFragment);
    }
    std::string printed;
    ShaderProgram* a = get(nameA, &printed);
    ShaderProgram* b = get(nameB, &printed);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto nameOf = [](ShaderProgram* program) { return static_cast<GLint>(program->getProgramRaw()); };

    manager->useProgram(a);
    EXPECT_EQ(currentProgram(), nameOf(a));
    EXPECT_EQ(manager->getCurrentProgram(), a);

    // Asked again, the manager trusts its record and does not call OpenGL: a change made
    // behind every engine class stays unnoticed.
    glUseProgramBehindTheEngine(0);
    manager->useProgram(a);
    EXPECT_EQ(currentProgram(), 0);
    a->use();

    // Another program made current directly (as the world does): the record no longer holds.
    b->use();
    EXPECT_EQ(manager->getCurrentProgram(), nullptr);
    manager->useProgram(a);
    EXPECT_EQ(currentProgram(), nameOf(a));

    // None current after unUse() or after any program is destroyed.
    a->unUse();
    EXPECT_EQ(manager->getCurrentProgram(), nullptr);
    manager->useProgram(a);
    EXPECT_EQ(currentProgram(), nameOf(a));
    { auto temporary = testshaders::program(testshaders::matricesVertex, testshaders::whiteFragment); }
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(manager->getCurrentProgram(), nullptr);
    manager->useProgram(a);
    EXPECT_EQ(currentProgram(), nameOf(a));

    manager->useProgram(nullptr);
    EXPECT_EQ(currentProgram(), nameOf(a));
    a->unUse();
}

TEST_F(ShaderProgramManagerTest, DumpListsProgramsInNameOrder) {
    for (const char* label : {"Zeta", "Alpha"}) {
        const std::string name = unique(label);
        write("shaderV" + name + ".glsl", testshaders::matricesVertex);
        write("shaderF" + name + ".glsl", testshaders::whiteFragment);
        std::string printed;
        ASSERT_NE(get(name, &printed), nullptr);
    }
    CoutCapture out;
    manager->dump();
    const std::string text = out.text();
    EXPECT_EQ(text.rfind("path: " + dir() + "\nisVerbose: 0\n", 0), 0u) << text;
    const auto alpha = text.find("code Shader: " + unique("Alpha") + "\nShader: \nprogram: ");
    const auto zeta = text.find("code Shader: " + unique("Zeta") + "\nShader: \nprogram: ");
    ASSERT_NE(alpha, std::string::npos);
    ASSERT_NE(zeta, std::string::npos);
    EXPECT_LT(alpha, zeta);
}
