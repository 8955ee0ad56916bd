#include "scene/ModelManager.h"

#include <iostream>
#include <sstream>

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "scene/IClone3D.h"
#include "scene/IHandler3D.h"
#include "scene/IModel3D.h"
#include "scene/ModelShape.h"

namespace korvum {

ModelManager* ModelManager::getInstance() {
    // Never destroyed by the engine: the models' GPU data needs the context, which is gone
    // by the time static objects are destroyed.
    static ModelManager* instance = new ModelManager();
    return instance;
}

ModelManager::ModelManager() : current(models.end()) {}

ModelManager::~ModelManager() {
    releaseModels();
}

void ModelManager::dump() const {
    Object::dump();
    for (const auto& [name, model] : models) {
        Log() << name;
        model->dump();
    }
}

bool ModelManager::loadModels(const std::string& fileName) {
    Log() << "[Information] Attempting to open model descriptor: " << fileName;
    std::string text;
    if (DataFile::read(path + fileName, DataFile::definitionLimit, text) != DataFile::Result::Read) {
        Log() << "[ERROR] model descriptor not found";
        return false;
    }
    std::istringstream list(text);
    int count = 0;
    list >> count;
    Log() << "[Information] found models list: " << count << " item(s)";
    bool result = true;
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!(list >> name)) {
            // The list ends before its count: the missing records fail.
            Log() << "[ERROR] loading model: " << name;
            return false;
        }
        Log() << "[Information] found model name: " << name;
        if (!loadModel(name, list)) {
            Log() << "[ERROR] loading model: " << name;
            result = false;
        }
    }
    return result;
}

bool ModelManager::loadModel(const std::string& name, std::istream& list) {
    std::string kind;
    list >> kind;
    if (kind != ModelShape::getClassName()) {
        return false;
    }
    Log::detail(*this) << "[Information] model of type Shape found";
    auto* model = new ModelShape(this);
    model->verbose = verbose;
    model->load(list);
    addModel(name, model);
    Log::detail(*this) << "[Information] model managed";
    return true;
}

bool ModelManager::saveModels(const std::string&) {
    return false;
}

void ModelManager::addModel(const std::string& name, IModel3D* model) {
    auto [position, inserted] = models.try_emplace(name, model);
    if (!inserted && position->second != model) {
        replacedModels.emplace_back(position->second);
        position->second = model;
    }
    model->name = name;
    current = models.begin();
}

IModel3D* ModelManager::getModel(const std::string& name) const {
    auto found = models.find(name);
    return found != models.end() ? found->second : nullptr;
}

IClone3D* ModelManager::createClone(const std::string& name) {
    IModel3D* model = getModel(name);
    return model ? model->createClone() : nullptr;
}

IHandler3D* ModelManager::createClones(const std::string& name) {
    IModel3D* model = getModel(name);
    return model ? model->createClones() : nullptr;
}

IObject3D* ModelManager::getObject3D(const std::string& name, int lod) const {
    IModel3D* model = getModel(name);
    return model ? model->getObject(lod) : nullptr;
}

IClone3D* ModelManager::createCurrentClone() {
    if (models.empty() || current == models.end()) {
        return nullptr;
    }
    return current->second->createClone();
}

void ModelManager::modelNext() {
    if (models.empty()) {
        return;
    }
    if (current == models.end()) {
        current = models.begin();
    } else {
        ++current;
    }
}

void ModelManager::modelPrevious() {
    if (models.empty()) {
        return;
    }
    if (current == models.begin() || current == models.end()) {
        current = std::prev(models.end());
    } else {
        --current;
    }
}

IModel3D* ModelManager::getCurrentModel() const {
    return current != models.end() ? current->second : nullptr;
}

void ModelManager::releaseModels() {
    Log() << "delete models of ModelManager";
    for (const auto& [name, model] : models) {
        Log::detail(*this) << name;
        delete model;
    }
    models.clear();
    replacedModels.clear();
    current = models.end();
}

void ModelManager::cleanUp() {
    releaseModels();
    current = models.end();
}

} // namespace korvum
