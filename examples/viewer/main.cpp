// vortall-viewer MODEL.obj [--lod N] [--screenshot FILE]: shows one model with the engine.
// Exit status 0 after a normal end, 1 when the model or the data cannot be used, 2 for a
// command line that cannot be used.

#include "examples/viewer/ViewedModel.h"
#include "examples/viewer/ViewerApplication.h"
#include "examples/viewer/ViewerOptions.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    viewer::ViewerOptions options;
    std::string error;
    if (!viewer::ViewerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "vortall-viewer: " << error << "\n" << viewer::ViewerOptions::usage << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << viewer::ViewerOptions::usage << std::endl;
        return 0;
    }
    // A file that cannot be a model is refused before any window opens.
    if (!viewer::ViewedModel::checkFile(options.modelFile, error)) {
        std::cerr << "vortall-viewer: " << error << std::endl;
        return 1;
    }
    viewer::ViewerApplication application(options);
    application.initPath();
    application.setup();
    application.run();
}
