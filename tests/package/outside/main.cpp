// Uses the installed engine: loads a model with its generated levels of detail, draws it once
// in a hidden window, reads the glyphs of the bitmap font and passes a value through a network
// buffer. Prints one line per check and ends with status 0 when every check held.
//
// Usage: outside DATA_DIRECTORY/

#include "application/World.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "network/Buffer.h"
#include "rendering/HiddenWindow.h"
#include "rendering/TextFont.h"
#include "rendering/TextureManager.h"
#include "scene/IClone3D.h"
#include "scene/IModel3D.h"
#include "scene/ModelManager.h"
#include "scene/Shape3D.h"

#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <list>
#include <sstream>
#include <string>

using namespace korvum;

namespace {

constexpr int windowSize = 96;

// Triangles of every shape object of one level of the model.
std::size_t triangleCount(IObject3D* level) {
    std::list<IObject3D*> parts;
    level->supplyElements(parts, IObject3D::PLAIN | IObject3D::BLENDED);
    std::size_t count = 0;
    for (IObject3D* part : parts) {
        if (auto* shape = dynamic_cast<Shape3D*>(part); shape != nullptr && shape->getShape() != nullptr) {
            count += shape->getShape()->getTriangleCount();
        }
    }
    return count;
}

bool check(bool condition, const std::string& what) {
    std::cout << (condition ? "ok: " : "FAILED: ") << what << std::endl;
    return condition;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: outside DATA_DIRECTORY/" << std::endl;
        return 2;
    }
    const std::string data = argv[1];
    if (!check(HiddenWindow::open(windowSize, windowSize, "outside") != nullptr,
               "hidden window with the engine's OpenGL entry points")) {
        return 1;
    }
    bool passed = true;

    World world;
    world.setPath(data);
    TextureManager::getInstance()->setPath(data);
    ModelManager* models = ModelManager::getInstance();
    models->path = data;
    std::istringstream record("ModelShape 1 asteroid.obj");
    models->loadModel("asteroid", record);
    IModel3D* asteroid = models->getModel("asteroid");
    if (!check(asteroid != nullptr && asteroid->getObject(0) != nullptr, "asteroid loaded")) {
        return 1;
    }
    std::array<std::size_t, IModel3D::LEVELS> triangles{};
    for (int lod = 0; lod < IModel3D::LEVELS; ++lod) {
        triangles[lod] = asteroid->getObject(lod) != nullptr ? triangleCount(asteroid->getObject(lod)) : 0;
        std::cout << "asteroid level " << lod << ": " << triangles[lod] << " triangles" << std::endl;
    }
    passed &= check(triangles[3] > 0 && triangles[0] > triangles[1] && triangles[1] > triangles[2] &&
                        triangles[2] > triangles[3],
                    "each level of detail has fewer triangles");

    // The asteroid 12 units in front of the camera, lit from above and behind the camera,
    // over a black background.
    world.setProjection(0.7853982f, windowSize, windowSize, 0.5f, 100.0f);
    Matrix4D view = Matrix4D::getI4();
    view.translate3D(Vector4D(0.0f, 0.0f, -12.0f, 0.0f));
    world.setView(view);
    world.setCamera(Vector4D(0.0f, 0.0f, 12.0f, 1.0f));
    world.setMainLight(Vector4D(0.0f, -1.0f, -1.0f, 1.0f));
    world.setPhong(Vector4D(0.2f, 0.8f, 0.8f, 2.0f));
    world.setup();
    IClone3D* clone = models->createClone("asteroid");
    clone->getMatrixObjectChange()->setPosition(0.0f, -0.5f, 0.0f);
    clone->changeMatrixObject();
    world.addElement("asteroid", clone);
    glViewport(0, 0, windowSize, windowSize);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.update();
    world.draw();
    glFinish();
    std::array<std::uint8_t, 4> centre{};
    glReadPixels(windowSize / 2, windowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
    std::cout << "centre pixel: " << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2])
              << std::endl;
    // Ambient light alone gives about 45 there, the lit rock more than twice as much.
    passed &= check(centre[0] + centre[1] + centre[2] > 100, "the asteroid is drawn lit at the centre");

    TextFont font;
    font.setName("Arial");
    passed &= check(font.importOFT(data) && font.getSign('A') != nullptr && font.getTexture() != nullptr,
                    "bitmap font read with its glyph image");

    Buffer message(64);
    float value = 0.0f;
    passed &= check(message.add(2.5f) && message.get(value) && value == 2.5f, "network buffer round trip");

    return passed ? 0 : 1;
}
