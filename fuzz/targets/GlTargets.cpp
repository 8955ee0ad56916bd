// Readers that build OpenGL objects or work on the started game: models, fonts, the game's
// network messages and world streams.
#include "fuzz/targets/FuzzTargets.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "application/World.h"
#include "fuzz/targets/GameFixture.h"
#include "fuzz/targets/InputParts.h"
#include "fuzz/targets/ScratchDirectory.h"
#include "network/Buffer.h"
#include "rendering/TextFont.h"
#include "rendering/TextureBase.h"
#include "rendering/TextureManager.h"
#include "scene/Clone3D.h"
#include "scene/CompoundClone3D.h"
#include "scene/IObject3D.h"
#include "scene/ModelManager.h"

namespace fuzzing {

namespace {

korvum::Buffer bufferHolding(const std::uint8_t* data, std::size_t size) {
    korvum::Buffer buffer(size);
    std::copy(data, data + size, buffer.getData());
    buffer.setLength(size);
    return buffer;
}

bool isFinite(const Vector4D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool isFinite(const Matrix4D& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// A server's entities must stay finite whatever its client sends: a not-a-number would
// spread through collisions and blows to the whole world.
void requireFiniteEntities(korvum::ApplicationVortall& game) {
    for (korvum::PhysicalObject* object : game.physicalObjects) {
        if (object == nullptr) {
            continue;
        }
        const bool finite = isFinite(*object->getMatrixObject()) && isFinite(object->speed) &&
                            isFinite(object->cineticMoment) && isFinite(object->acceleration) &&
                            isFinite(object->dynamicMoment) && isFinite(object->rotation) &&
                            std::isfinite(object->age);
        if (!finite) {
            std::cerr << "fuzzing: a request left a non-finite value in a " << object->getInstanceClassName()
                      << std::endl;
            std::abort();
        }
    }
}

} // namespace

int loadObjModel(const std::uint8_t* data, std::size_t size) {
    if (GameFixture::game() == nullptr) {
        return 0;
    }
    const std::vector<std::string> parts = splitParts(data, size, 2);
    ScratchDirectory::write("model.obj", parts[0]);
    if (parts.size() > 1) {
        ScratchDirectory::write("model.mtl", parts[1]);
    } else {
        ScratchDirectory::remove("model.mtl");
    }
    // Through a model list, as at start-up: the loader, then the reduced levels of detail.
    ScratchDirectory::write("models.txt", "1\nfuzzed ModelShape 1 model.obj\n");
    korvum::ModelManager models;
    models.path = ScratchDirectory::path();
    models.loadModels("models.txt");
    return 0;
}

int readFontDescriptor(const std::uint8_t* data, std::size_t size) {
    if (GameFixture::game() == nullptr) {
        return 0;
    }
    ScratchDirectory::write("Font.oft", std::string(reinterpret_cast<const char*>(data), size));
    korvum::TextFont font;
    font.setName("Font");
    font.importOFT(ScratchDirectory::path());
    return 0;
}

int loadTexture(const std::uint8_t* data, std::size_t size) {
    if (GameFixture::game() == nullptr) {
        return 0;
    }
    ScratchDirectory::write("image.png", std::string(reinterpret_cast<const char*>(data), size));
    korvum::TextureBase texture;
    texture.load(ScratchDirectory::path() + "image.png");
    return 0;
}

int serveGameRequest(const std::uint8_t* data, std::size_t size) {
    korvum::ApplicationVortall* game = GameFixture::game();
    if (game == nullptr) {
        return 0;
    }
    korvum::Buffer request = bufferHolding(data, size);
    game->manageRequest(&request);
    game->updateWorld(0.02f);
    requireFiniteEntities(*game);
    return 0;
}

int showGameState(const std::uint8_t* data, std::size_t size) {
    korvum::ApplicationVortall* game = GameFixture::game();
    if (game == nullptr) {
        return 0;
    }
    // The readers in the order of showRemoteUpdates, each stopping the message when it fails.
    korvum::Buffer state = bufferHolding(data, size);
    if (game->showRemoteImpacts(state) && game->showRemoteServer(state) && game->showRemoteBullets(state) &&
        game->showRemoteExplosions(state)) {
        game->showRemoteSpheres(state);
    }
    return 0;
}

int loadWorldStream(const std::uint8_t* data, std::size_t size) {
    if (GameFixture::game() == nullptr) {
        return 0;
    }
    // The saved classes, registered by their factories' static objects: naming them keeps
    // those objects linked in.
    static const korvum::IFactory* const savedClasses[] = {&korvum::Clone3D::factory,
                                                           &korvum::CompoundClone3D::factory};
    (void)savedClasses;
    korvum::World world;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    world.load(stream);
    std::ostringstream saved;
    world.save(saved);
    return 0;
}

} // namespace fuzzing
