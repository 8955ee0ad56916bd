#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextureManager.h"
#include "scene/IObject3D.h"
#include "scene/LoaderFormatOBJ.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

// GL tests of the scene: the fixture's context, the test shaders ("Wood", "MapTextured",
// "Laser") and the test texture ("stone") from tests/scene/data.
class SceneGlTest : public GlTest {
protected:
    static std::string dataPath() { return VORTALL_SCENE_DATA; }

    void SetUp() override {
        GlTest::SetUp();
        korvum::ShaderProgramManager::getInstance()->setPath(dataPath() + "Shaders/");
        korvum::TextureManager::getInstance()->setPath(dataPath());
    }

    static ShaderProgramBase* program(const std::string& name) {
        return static_cast<ShaderProgramBase*>(korvum::ShaderProgramManager::getInstance()->getProgram(name));
    }

    static std::string programName(const ShaderProgramBase* p) { return p ? p->getCodeName() : "(none)"; }

    struct Loaded {
        bool ok = false;
        bool compound = false;
        std::unique_ptr<korvum::IObject3D> object;
        std::string log;
    };

    // Loads one model file of the data directory through the loader, capturing its output.
    static Loaded load(const std::string& file, const std::string& directory = dataPath()) {
        Loaded result;
        CoutCapture capture;
        korvum::LoaderFormatOBJ loader;
        loader.path = directory;
        std::istringstream list(file);
        result.ok = loader.load(list);
        result.object.reset(loader.feedObject(result.compound));
        result.log = capture.text();
        return result;
    }
};
