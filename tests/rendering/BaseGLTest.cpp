#include "rendering/BaseGL.h"
#include "tests/support/GlContext.h"

#include <GLFW/glfw3.h>

class BaseGLTest : public GlTest {};

TEST_F(BaseGLTest, FindsTheSwapIntervalControlOnlyWithACurrentContext)
{
    glfwMakeContextCurrent(nullptr);
    EXPECT_FALSE(BaseGL::init());
    EXPECT_EQ(wglSwapIntervalEXT, nullptr);
    BaseGL::setVSync(true); // without an entry point this must do nothing

    GlContext::get().makeCurrent();
    ASSERT_TRUE(BaseGL::init());
    EXPECT_EQ(wglSwapIntervalEXT, &glfwSwapInterval);
    BaseGL::setVSync(false);
}

TEST_F(BaseGLTest, FixtureReadsBackWhatWasCleared)
{
    const GlContext& context = GlContext::get();
    ASSERT_GT(context.width(), 0);
    context.clear(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(context.pixel(0, 0), 0xFF0000FFu);
    context.clear(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(context.pixel(context.width() - 1, context.height() - 1), 0x0000FFFFu);
}
