// A minimal program on the framework, started by the process tests. It takes its test
// settings from the "Test" element of config.def:
//   <CloseAfterUpdates>N</CloseAfterUpdates>  asks the window to close after N world updates;
//   <NoModelList>x</NoModelList>              starts without reading models.txt;
//   <Object>name</Object>                     (any number) puts a plain object of that name
//                                             into the world.
// At its first world update it prints the OpenGL state and the camera's view matrix.
#include <GLFW/glfw3.h>

#include <iomanip>
#include <iostream>

#include "application/Application3D.h"
#include "application/World.h"
#include "definition/Token.h"
#include "scene/IObject3D.h"

namespace {

class TestApplication : public korvum::Application3D {
    KORVUM_CLASS_NAME(TestApplication)

    bool initModels() override {
        if (korvum::Token* test = findTestSection()) {
            test->startAttributes();
            loadModelList = test->getNextAttribute("NoModelList") == nullptr;
        }
        return Application3D::initModels();
    }

    bool initWorld() override {
        int windowWidth = 0;
        int windowHeight = 0;
        glfwGetWindowSize(window, &windowWidth, &windowHeight);
        std::cout << "[Information] test window size: " << windowWidth << " x " << windowHeight << std::endl;
        if (korvum::Token* test = findTestSection()) {
            test->startAttributes();
            test->getNextAttributeValueInt("CloseAfterUpdates", closeAfterUpdates);
            for (const auto& element : test->attributes) {
                if (element->name == "Object") {
                    world->addElement(element->value, new korvum::IObject3D());
                }
            }
        }
        return true;
    }

    static int integer(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    void printState() const {
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        GLfloat depthClear = 0.0f;
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
        std::cout << "[Information] test GL state: depth test " << int{glIsEnabled(GL_DEPTH_TEST)}
                  << " function " << integer(GL_DEPTH_FUNC) << " clear " << depthClear << " / culling "
                  << int{glIsEnabled(GL_CULL_FACE)} << " face " << integer(GL_CULL_FACE_MODE)
                  << " / blending " << int{glIsEnabled(GL_BLEND)} << " source " << integer(GL_BLEND_SRC_RGB)
                  << " " << integer(GL_BLEND_SRC_ALPHA) << " destination " << integer(GL_BLEND_DST_RGB) << " "
                  << integer(GL_BLEND_DST_ALPHA) << " / clear colour " << clear[0] << " " << clear[1] << " "
                  << clear[2] << " " << clear[3] << std::endl;
        std::cout << "[Information] test view:" << std::setprecision(9);
        for (int column = 0; column < 4; ++column) {
            const Vector4D c = world->getView().getColumn(column);
            std::cout << " " << c.x << " " << c.y << " " << c.z << " " << c.w;
        }
        std::cout << std::setprecision(6) << std::endl;
    }

    bool updateWorld(float elapsedSeconds) override {
        ++updates;
        if (updates == 1) {
            printState();
        }
        std::cout << "[Information] test world update after: " << elapsedSeconds << std::endl;
        if (closeAfterUpdates > 0 && updates >= closeAfterUpdates) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        }
        return Application3D::updateWorld(elapsedSeconds);
    }

private:
    korvum::Token* findTestSection() const {
        if (!configuration) {
            return nullptr;
        }
        configuration->startAttributes();
        return configuration->getNextAttribute("Test");
    }

    int32_t closeAfterUpdates = 0;
    int updates = 0;
};

} // namespace

int main() {
    TestApplication application;
    application.initPath();
    std::cout << "Path changed: " << application.path << std::endl;
    application.applicationName = "TestApp";
    application.setup();
    application.run();
}
