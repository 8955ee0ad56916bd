#include "examples/viewer/ViewedModel.h"

#include "examples/viewer/ShapeParts.h"
#include "foundation/Platform.h"
#include "rendering/TextureManager.h"
#include "scene/IClone3D.h"
#include "scene/IModel3D.h"
#include "scene/ModelManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace viewer {

namespace fs = std::filesystem;

bool ViewedModel::checkFile(const std::string& file, std::string& error) {
    std::string contents;
    std::string reason;
    if (!korvum::Platform::readRegularFile(file, fileSizeLimit, contents, reason)) {
        error = file + ": " + reason;
        return false;
    }
    const std::string fileName = fs::path(file).filename().string();
    if (std::any_of(fileName.begin(), fileName.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
        error = file + ": the model loader reads file names without blanks";
        return false;
    }
    return true;
}

bool ViewedModel::load(const std::string& file, std::string& error) {
    if (!checkFile(file, error)) {
        return false;
    }
    const fs::path path = fs::absolute(file);
    const std::string directory = path.parent_path().string() + "/";
    name = path.stem().string();

    korvum::ModelManager* manager = korvum::ModelManager::getInstance();
    manager->path = directory;
    korvum::TextureManager::getInstance()->setPath(directory);
    // The record of a model list: class, format (1: OBJ) and file name in the manager's directory.
    std::istringstream record("ModelShape 1 " + path.filename().string());
    manager->loadModel(name, record);
    model = manager->getModel(name);
    if (model == nullptr || model->getObject(0) == nullptr) {
        model = nullptr;
        error = file + ": no model could be read from it (the loader's messages above say where)";
        return false;
    }
    return true;
}

int ViewedModel::getLevelCount() const {
    int levels = 0;
    while (model != nullptr && levels < korvum::IModel3D::LEVELS && model->getObject(levels) != nullptr) {
        ++levels;
    }
    return levels;
}

std::size_t ViewedModel::getTriangleCount(int level) const {
    korvum::IObject3D* object = model != nullptr ? model->getObject(level) : nullptr;
    return object != nullptr ? ShapeParts(*object).triangleCount() : 0;
}

std::unique_ptr<korvum::IClone3D> ViewedModel::createClone(int level) const {
    return std::unique_ptr<korvum::IClone3D>(model->createClone(static_cast<int16_t>(level)));
}

} // namespace viewer
