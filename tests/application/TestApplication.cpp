// A minimal program on the framework, started by the process tests. It takes its test
// settings from the "Test" element of config.def:
//   <CloseAfterUpdates>N</CloseAfterUpdates>  asks the window to close after N world updates;
//   <NoModelList>x</NoModelList>              starts without reading models.txt.
#include <GLFW/glfw3.h>

#include <iostream>

#include "application/Application3D.h"
#include "definition/Token.h"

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
        }
        return true;
    }

    bool updateWorld(float elapsedSeconds) override {
        ++updates;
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
