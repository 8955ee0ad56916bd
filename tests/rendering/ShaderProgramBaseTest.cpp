#include "rendering/ShaderProgramBase.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "rendering/GLEntryPoint.h"
#include "tests/rendering/TestShaders.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <gmock/gmock.h>

#include <array>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testshaders::lines;

namespace {

class ShaderProgramBaseTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(lookUpEntryPoint(getUniformfv, "glGetUniformfv"));
        ASSERT_TRUE(lookUpEntryPoint(getUniformiv, "glGetUniformiv"));
    }

    // A made program from the sources, with what make() printed.
    std::unique_ptr<ShaderProgramBase> made(const std::string& vertex, const std::string& fragment,
                                            std::string* printed, bool verbose = false) {
        auto program = testshaders::program(vertex, fragment);
        program->verbose = verbose;
        CoutCapture out;
        made_ = program->make();
        *printed = out.text();
        return program;
    }

    template <std::size_t N>
    std::array<float, N> uniform(const ShaderProgram& program, std::int32_t location) {
        std::array<float, N> values{};
        getUniformfv(program.getProgramRaw(), location, values.data());
        return values;
    }

    PFNGLGETUNIFORMFVPROC getUniformfv = nullptr;
    PFNGLGETUNIFORMIVPROC getUniformiv = nullptr;
    bool made_ = false;
};

std::string vertexWithout(const std::string& uniformName) {
    std::string declarations = "#version 330 core\nin vec3 in_Position;\n";
    std::string product = "vec4(in_Position, 1.0)";
    for (const char* name : {"projection", "modelview", "refObject"}) {
        if (uniformName != name) {
            declarations += std::string("uniform mat4 ") + name + ";\n";
            product = std::string(name) + " * " + product;
        }
    }
    return declarations + "void main() { gl_Position = " + product + "; }\n";
}

} // namespace

TEST_F(ShaderProgramBaseTest, FullInterfaceMakesSilently) {
    std::string printed;
    auto program = made(testshaders::fullVertex, testshaders::fullFragment, &printed);
    EXPECT_TRUE(made_);
    EXPECT_EQ(printed, "");
    for (std::int32_t location :
         {program->getProjectionLocation(), program->getModelviewLocation(), program->getObjectLocation(),
          program->getLightLocation(), program->getTimeLocation(), program->getCameraLocation(),
          program->getTextureSamplerLocation(), program->getPhongLocation(), program->getFogColorLocation(),
          program->getFogStartLocation(), program->getFogEndLocation()}) {
        EXPECT_NE(location, -1);
    }
    EXPECT_EQ(program->getAttribLocation("in_Position"), 0);
    EXPECT_EQ(program->getAttribLocation("in_Normal"), 1);
    EXPECT_EQ(program->getAttribLocation("in_UV"), 2);
}

TEST_F(ShaderProgramBaseTest, MissingMatrixRefusesTheProgramWithOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"projection", "[Error] binding of projection failed\n"},
        {"modelview", "[Error] binding of modelview failed\n"},
        {"refObject", "[Error] binding of matrix object failed\n"},
    };
    for (const auto& [uniformName, message] : cases) {
        std::string printed;
        made(vertexWithout(uniformName), testshaders::fullFragment, &printed);
        EXPECT_FALSE(made_) << uniformName;
        EXPECT_EQ(printed, message) << uniformName;
    }
}

TEST_F(ShaderProgramBaseTest, OnlyTheMatricesGiveEightWarningsInOrder) {
    std::string printed;
    made(testshaders::matricesVertex, testshaders::whiteFragment, &printed);
    EXPECT_TRUE(made_);
    EXPECT_THAT(
        lines(printed),
        ElementsAre("[Warning] binding of light vector failed", "[Warning] binding of time elapse failed",
                    "[Warning] binding of camera vector failed",
                    "[Warning] binding of textureSampler int failed",
                    "[Warning] binding of phong vector failed", "[Warning] binding of fog vector failed",
                    "[Warning] binding of fog start failed", "[Warning] binding of fog end failed",
                    "[Warning] binding of attribute in_Normal failed"));
}

TEST_F(ShaderProgramBaseTest, UnreadAttributesWarnAboutTheFirstOnly) {
    struct Case {
        const char* reads;
        const char* warning; // null: no attribute warning
    };
    for (const Case& c : {Case{"vec3(0.0)", "[Warning] binding of attribute in_Normal failed"},
                          Case{"in_Normal", "[Warning] binding of attribute in_UV failed"},
                          Case{"in_Normal + vec3(in_UV, 0.0)", nullptr}}) {
        const std::string vertex = std::string(R"(#version 330 core
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
void main() { gl_Position = projection * modelview * refObject * vec4(in_Position + )") +
                                   c.reads + ", 1.0); }\n";
        std::string printed;
        made(vertex, testshaders::whiteFragment, &printed);
        EXPECT_TRUE(made_) << c.reads;
        const auto printedLines = lines(printed);
        ASSERT_EQ(printedLines.size(), c.warning ? 9u : 8u) << c.reads;
        if (c.warning) {
            EXPECT_EQ(printedLines.back(), c.warning);
        }
    }
}

TEST_F(ShaderProgramBaseTest, PositionElsewhereThanZeroRefusesTheProgram) {
    // A program that ignores the standard names: in_Position is absent altogether.
    std::string printed;
    made(R"(#version 330 core
in vec3 somewhere;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
void main() { gl_Position = projection * modelview * refObject * vec4(somewhere, 1.0); }
)",
         testshaders::whiteFragment, &printed);
    EXPECT_FALSE(made_);
    EXPECT_EQ(lines(printed).back(), "[Error] binding of attribute in_Position failed");
}

TEST_F(ShaderProgramBaseTest, VerboseBindingShowsValuesAndAttributeLocations) {
    std::string printed;
    made(testshaders::matricesVertex, testshaders::whiteFragment, &printed, true);
    ASSERT_TRUE(made_);
    const auto printedLines = lines(printed);
    const std::string dashes51(51, '-');
    const std::string dashes27(27, '-');
    EXPECT_THAT(printedLines, testing::Contains(dashes51 + " Start values At binding " + dashes27));
    EXPECT_THAT(printedLines, testing::Contains(dashes51 + " End values At binding " + dashes27));
    EXPECT_THAT(printedLines, testing::Contains("[Information] Attrib location for in_Position: 0"));
    EXPECT_THAT(printedLines, testing::Contains("[Information] Attrib location for in_Normal: 4294967295"));
    EXPECT_THAT(printedLines, testing::Contains("[Information] Attrib location for in_UV: 4294967295"));
    EXPECT_THAT(printedLines, testing::Contains("lightVecLoc: -1"));
}

TEST_F(ShaderProgramBaseTest, FreshDumpShowsTheDefaults) {
    ShaderProgramBase program;
    program.setCodeName("Fresh");
    CoutCapture out;
    program.dump();
    EXPECT_THAT(lines(out.text()), ElementsAreArray({"program: 0",
                                                     "codeName: Fresh",
                                                     "projectMatrixLoc: 0",
                                                     "modelviewMatrixLoc: 0",
                                                     "objectMatrixLoc: 0",
                                                     "lightVecLoc: 0",
                                                     "cameraVecLoc: 0",
                                                     "phongVecLoc: 0",
                                                     "textureSamplerLoc: 0",
                                                     "fogVecLoc: 0",
                                                     "fogEndLoc: 0",
                                                     "fogStartLoc: 0",
                                                     "timeElapseLoc: 0",
                                                     "pProjection: 0",
                                                     "pView: 0",
                                                     "pMObject: 0",
                                                     "pVecLight: 0",
                                                     "pVecCamera: 0",
                                                     "textureSampler: 0",
                                                     "pVecPhong: 0",
                                                     "pVecFogColor: 0",
                                                     "fogEnd: 100",
                                                     "fogStart: 10"}));
}

TEST_F(ShaderProgramBaseTest, SettersUploadToTheProgramInUse) {
    std::string printed;
    auto program = made(testshaders::fullVertex, testshaders::fullFragment, &printed);
    ASSERT_TRUE(made_);
    program->use();

    Matrix4D projection;
    for (int i = 0; i < 16; ++i) {
        projection.m[i] = static_cast<float>(i + 1);
    }
    Matrix4D view = Matrix4D::getI4();
    Matrix4D object = Matrix4D::getI4();
    object.setPosition(1.0f, 2.0f, 3.0f);
    const Vector4D light(0.1f, 0.2f, 0.3f, 0.4f);
    const Vector4D camera(5.0f, 6.0f, 7.0f, 1.0f);
    const Vector4D phong(0.2f, 0.8f, 0.8f, 2.0f);
    const Vector4D fog(0.5f, 0.5f, 0.6f, 1.0f);
    program->setMatrixProjection(&projection);
    program->setMatrixView(&view);
    program->setMatrixObject(&object);
    program->setLight(&light);
    program->setCamera(&camera);
    program->setPhong(&phong);
    program->setFogColor(&fog);
    program->setFogStart(12.5f);
    program->setFogEnd(250.0f);
    program->setTimeElapse(0.75f);
    program->setTextureSampler(3);

    const auto uploadedProjection = uniform<16>(*program, program->getProjectionLocation());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(uploadedProjection[i], projection.m[i]) << i; // storage order, not transposed
    }
    EXPECT_EQ(uniform<16>(*program, program->getObjectLocation())[13], 2.0f);
    EXPECT_THAT(uniform<3>(*program, program->getLightLocation()), ElementsAre(0.1f, 0.2f, 0.3f));
    EXPECT_THAT(uniform<3>(*program, program->getCameraLocation()), ElementsAre(5.0f, 6.0f, 7.0f));
    EXPECT_THAT(uniform<4>(*program, program->getPhongLocation()), ElementsAre(0.2f, 0.8f, 0.8f, 2.0f));
    EXPECT_THAT(uniform<4>(*program, program->getFogColorLocation()), ElementsAre(0.5f, 0.5f, 0.6f, 1.0f));
    EXPECT_EQ(uniform<1>(*program, program->getFogStartLocation())[0], 12.5f);
    EXPECT_EQ(uniform<1>(*program, program->getFogEndLocation())[0], 250.0f);
    EXPECT_EQ(uniform<1>(*program, program->getTimeLocation())[0], 0.75f);
    GLint sampler = -1;
    getUniformiv(program->getProgramRaw(), program->getTextureSamplerLocation(), &sampler);
    EXPECT_EQ(sampler, 3);

    // The world moves its camera in place and asks for the view again.
    view.setPosition(-4.0f, 0.0f, 9.0f);
    program->updateView();
    const auto uploadedView = uniform<16>(*program, program->getModelviewLocation());
    EXPECT_EQ(uploadedView[12], -4.0f);
    EXPECT_EQ(uploadedView[14], 9.0f);
    program->unUse();
}

TEST_F(ShaderProgramBaseTest, MissingSamplerAndTimeAreReportedOnlyWhenItMatters) {
    std::string printed;
    auto program = made(testshaders::matricesVertex, testshaders::whiteFragment, &printed);
    ASSERT_TRUE(made_);
    program->use();
    CoutCapture out;
    program->setTimeElapse(0.0f);
    EXPECT_EQ(out.text(), "");
    program->setTimeElapse(0.5f);
    EXPECT_EQ(out.text(), "ERREUR\n");
    out.clear();
    program->setTextureSampler(0);
    EXPECT_EQ(out.text(), "[Warning] attempt to change unmapped texture sampler in shaderprogram\n");
    program->unUse();
}

// A value the program in use already holds is not sent again; any other value, a value set
// while another program was in use, and every value after a new link are.
TEST_F(ShaderProgramBaseTest, OnlyValuesTheProgramDoesNotHoldAreSent) {
    PFNGLUNIFORM1FPROC uniform1f = nullptr;
    ASSERT_TRUE(lookUpEntryPoint(uniform1f, "glUniform1f"));
    std::string printed;
    auto program = made(testshaders::fullVertex, testshaders::fullFragment, &printed);
    ASSERT_TRUE(made_);
    auto other = made(testshaders::fullVertex, testshaders::fullFragment, &printed);
    ASSERT_TRUE(made_);
    const std::int32_t time = program->getTimeLocation();
    auto timeHeld = [&] { return uniform<1>(*program, time)[0]; };

    program->use();
    program->setTimeElapse(0.5f);
    uniform1f(time, 9.0f); // behind the program's back
    program->setTimeElapse(0.5f);
    EXPECT_EQ(timeHeld(), 9.0f) << "the value it was last given is not sent again";
    program->setTimeElapse(0.25f);
    EXPECT_EQ(timeHeld(), 0.25f);
    program->setTimeElapse(0.5f);
    EXPECT_EQ(timeHeld(), 0.5f);

    other->use();
    program->setTimeElapse(0.75f); // lands in the program in use
    program->use();
    program->setTimeElapse(0.75f);
    EXPECT_EQ(timeHeld(), 0.75f);

    Matrix4D view = Matrix4D::getI4();
    program->setMatrixView(&view);
    view.setPosition(1.0f, 2.0f, 3.0f); // changed in place
    program->updateView();
    EXPECT_EQ(uniform<16>(*program, program->getModelviewLocation())[13], 2.0f);

    program->unUse();
    ASSERT_TRUE(program->make()); // a new link starts from zero
    program->use();
    program->setTimeElapse(0.75f);
    EXPECT_EQ(uniform<1>(*program, program->getTimeLocation())[0], 0.75f);
    program->unUse();
}
