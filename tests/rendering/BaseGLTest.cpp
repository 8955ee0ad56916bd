#include "rendering/BaseGL.h"
#include "rendering/GLBaseStructure.h"
#include "rendering/OpenGLError.h"
#include "rendering/Shader.h"
#include "rendering/ShaderProgram.h"
#include "rendering/ShaderProgramManagerBase.h"
#include "rendering/TextureManager.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

#include <GLFW/glfw3.h>

class BaseGLTest : public GlTest {};

TEST_F(BaseGLTest, FindsTheSwapIntervalControlOnlyWithACurrentContext) {
    glfwMakeContextCurrent(nullptr);
    EXPECT_FALSE(BaseGL::init());
    EXPECT_EQ(wglSwapIntervalEXT, nullptr);
    BaseGL::setVSync(true); // without an entry point this must do nothing

    GlContext::get().makeCurrent();
    ASSERT_TRUE(BaseGL::init());
    EXPECT_EQ(wglSwapIntervalEXT, &glfwSwapInterval);
    BaseGL::setVSync(false);
}

TEST_F(BaseGLTest, FixtureReadsBackWhatWasCleared) {
    const GlContext& context = GlContext::get();
    ASSERT_GT(context.width(), 0);
    context.clear(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(context.pixel(0, 0), 0xFF0000FFu);
    context.clear(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(context.pixel(context.width() - 1, context.height() - 1), 0x0000FFFFu);
}

TEST_F(BaseGLTest, LoadersFailWithoutEntryPointsAndRecoverWithThem) {
    // Without a current context no name is found; only the texture loader says so.
    glfwMakeContextCurrent(nullptr);
    CoutCapture out;
    EXPECT_FALSE(Shader::init());
    EXPECT_FALSE(ShaderProgram::init());
    EXPECT_FALSE(OpenGLError::init());
    EXPECT_FALSE(GLBaseStructure::init());
    EXPECT_EQ(out.text(), "");
    EXPECT_FALSE(korvum::TextureManager::init());
    EXPECT_EQ(out.text(), "[ERROR] generateMipmap function not found\n");

    GlContext::get().makeCurrent();
    out.clear();
    EXPECT_TRUE(BaseGL::init() && Shader::init() && ShaderProgram::init() && OpenGLError::init() &&
                GLBaseStructure::init() && korvum::ShaderProgramManagerBase::init() &&
                korvum::TextureManager::init());
    EXPECT_EQ(out.text(), "");
    EXPECT_NE(korvum::ShaderProgramManager::getInstance(), nullptr);
}
