#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"

namespace korvum {

class IClone3D;
class IHandler3D;
class IModel3D;
class IObject3D;

// The process-wide owner of the models: reads the model list, keeps the models by name
// and makes clones of them.
class ModelManager : public Object {
    KORVUM_CLASS_NAME(ModelManager)

    static ModelManager* getInstance();

    ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;
    ~ModelManager() override;

    void dump() const override;

    // Reads path + fileName; true when every listed model was recognised.
    bool loadModels(const std::string& fileName);
    bool loadModel(const std::string& name, std::istream& list);
    bool saveModels(const std::string& fileName);
    // The manager owns the model. A model stored before under the same name leaves the map
    // but lives on for its clones until the clean-up.
    void addModel(const std::string& name, IModel3D* model);

    IModel3D* getModel(const std::string& name) const;
    IClone3D* createClone(const std::string& name);
    IHandler3D* createClones(const std::string& name);
    IObject3D* getObject3D(const std::string& name, int lod) const;
    IClone3D* createCurrentClone();

    // Forwards through the models in name order and then to no current model.
    void modelNext();
    // Backwards through the models, from the first (or none) to the last.
    void modelPrevious();
    // The current model, or null.
    IModel3D* getCurrentModel() const;

    void releaseModels();
    void cleanUp();

    std::size_t size() const { return models.size(); }

    std::string path;

private:
    std::map<std::string, IModel3D*> models;
    std::map<std::string, IModel3D*>::iterator current;
    std::vector<std::unique_ptr<IModel3D>> replacedModels;
};

} // namespace korvum
