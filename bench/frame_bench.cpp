// Frames of the real game scene (fifty asteroids, fifty bullets and twenty explosions alive)
// against an empty clear-and-swap loop in the same window, swap interval 0. The window size
// is chosen per run (one window per process):
//
//   scripts/with-display frame_bench --width 1280 --height 720 [--plain-surfaces] [--pictures DIR]
//       [benchmark flags]
//
// --plain-surfaces draws the rock and hull surfaces with a plain lit and fogged program instead
// of the game's own, as the floor their cost is measured against. --pictures DIR writes the
// first frame of the benchmarked scene and of its close-up to DIR/scene.png and
// DIR/close-up.png and runs no benchmark.
//
// Counters per frame: draw calls, uniform uploads (and how many of them repeated the value
// the uniform already had), program switches, buffer uploads, texture binds.
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/game_bench_support.h"
#include "bench/gl_call_counter.h"
#include "foundation/Matrix4D.h"
#include "foundation/Random.h"
#include "rendering/BaseGL.h"
#include "rendering/FramePicture.h"
#include "scene/Clone3D.h"

namespace {

using korvum::ApplicationVortall;

constexpr int inspectedFrames = 10;

ApplicationVortall* game = nullptr;
constexpr std::uint32_t sceneSeed = 20261218u;
std::mt19937 randomSource(sceneSeed);
std::string sizeLabel;
// Where the avatar stood when the first benchmark began.
Matrix4D avatarStart;
bool avatarStartTaken = false;
// How far in front of the camera the close-up asteroid stands, in view units.
constexpr float closeUpDistance = 12.0f;

void emptyFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(game->window);
    glfwPollEvents();
}

// One pass of the main loop without its world update.
void gameFrame() {
    game->updateView();
    glfwSwapBuffers(game->window);
    glfwPollEvents();
}

// A pass that also steps the world, as the loop does when a simulation period has passed.
void gameFrameAndStep() {
    gameFrame();
    game->updateWorld(0.02f);
    vortallbench::fillScene(*game, randomSource);
}

// The same scene for every frame benchmark, whatever ran before (steps that moved things,
// hits that pushed the avatar, detail levels set by hand): every blow over, the avatar back
// at rest where it stood, the asteroids respawned from the restarted generator with the
// detail levels the game picks for them, and bullets and explosions started afresh with the
// same draws.
void freshScene() {
    if (!avatarStartTaken) {
        avatarStart = *game->avatar.getMatrixObject();
        avatarStartTaken = true;
    }
    game->updateForces(1.0e3f);
    for (korvum::PhysicalObject* object : game->physicalObjects) {
        if (object != nullptr) {
            object->cleanForces();
            object->speed.setNull();
            object->cineticMoment.setNull();
        }
    }
    *game->avatar.getMatrixObjectChange() = avatarStart;
    game->avatar.changeMatrixObject();
    for (korvum::Enemy& enemy : game->enemies) {
        enemy.die();
    }
    for (korvum::Bullet& bullet : game->bullets) {
        bullet.die();
    }
    for (korvum::Explosion& explosion : game->explosions) {
        explosion.die();
    }
    korvum::Random::restart();
    randomSource.seed(sceneSeed);
    game->updateWorld(0.02f);
    vortallbench::fillScene(*game, randomSource);
}

// The same scene with the first asteroid moved right in front of the camera, where it fills
// most of the view: the case where the surface programs shade the most pixels.
void closeUpScene() {
    freshScene();
    korvum::Enemy& asteroid = game->enemies.front();
    Vector4D place = game->world->camera + game->world->cameraDirection * closeUpDistance;
    place.w = 1.0f;
    asteroid.getMatrixObjectChange()->setPosition(place);
    asteroid.changeMatrixObject();
}

void setRate(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(sizeLabel);
}

// Runs a few frames with every call inspected and reports their counts per frame.
template <typename Frame> void countCalls(benchmark::State& state, Frame frame) {
    glcount::setInspecting(true);
    frame(); // the values every uniform holds before the counted frames
    glcount::reset();
    for (int i = 0; i < inspectedFrames; ++i) {
        frame();
    }
    const glcount::Counts c = glcount::counts();
    glcount::setInspecting(false);
    const double n = inspectedFrames;
    state.counters["draws"] = static_cast<double>(c.draws) / n;
    state.counters["uniforms"] = static_cast<double>(c.uniformUploads) / n;
    state.counters["repeated"] = static_cast<double>(c.repeatedUniforms) / n;
    state.counters["programs"] = static_cast<double>(c.programSwitches) / n;
    state.counters["buffers"] = static_cast<double>(c.bufferUploads) / n;
    state.counters["textures"] = static_cast<double>(c.textureBinds) / n;
}

void BM_EmptyFrame(benchmark::State& state) {
    for (auto _ : state) {
        emptyFrame();
    }
    setRate(state);
    countCalls(state, emptyFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GameFrame(benchmark::State& state) {
    freshScene();
    for (auto _ : state) {
        gameFrame();
    }
    setRate(state);
    countCalls(state, gameFrame);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GameFrameCloseUp(benchmark::State& state) {
    closeUpScene();
    for (auto _ : state) {
        gameFrame();
    }
    setRate(state);
    countCalls(state, gameFrame);
    state.SetLabel(sizeLabel + " close-up");
}
BENCHMARK(BM_GameFrameCloseUp)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GameFrameAndStep(benchmark::State& state) {
    freshScene();
    for (auto _ : state) {
        gameFrameAndStep();
    }
    setRate(state);
    countCalls(state, gameFrameAndStep);
}
BENCHMARK(BM_GameFrameAndStep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The scene without one kind of entity (0 asteroids, 1 bullets, 2 explosions), to see what
// each costs; the hidden entities stay alive and are shown again afterwards.
template <typename Entities> void showAll(Entities& entities, bool shown) {
    for (auto& entity : entities) {
        entity.incarnation->visible = shown && entity.isAlive;
    }
}

void showKind(int kind, bool shown) {
    switch (kind) {
    case 0:
        showAll(game->enemies, shown);
        break;
    case 1:
        showAll(game->bullets, shown);
        break;
    default:
        showAll(game->explosions, shown);
        break;
    }
}

void BM_GameFrameWithout(benchmark::State& state) {
    static const char* const kinds[] = {"asteroids", "bullets", "explosions"};
    const int kind = static_cast<int>(state.range(0));
    freshScene();
    showKind(kind, false);
    for (auto _ : state) {
        gameFrame();
    }
    setRate(state);
    countCalls(state, gameFrame);
    state.SetLabel(sizeLabel + " without " + kinds[kind]);
    showKind(kind, true);
}
BENCHMARK(BM_GameFrameWithout)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The scene with every asteroid drawn from one coarser level of its model (what choosing
// levels by distance could save; the game draws level 0 at every distance).
void setAsteroidLevel(int16_t level) {
    for (korvum::Enemy& enemy : game->enemies) {
        if (auto* clone = dynamic_cast<korvum::Clone3D*>(enemy.incarnation)) {
            clone->setLOD(level);
            clone->setModel(clone->getModel());
        }
    }
}

void BM_GameFrameAsteroidLevel(benchmark::State& state) {
    freshScene();
    setAsteroidLevel(static_cast<int16_t>(state.range(0)));
    for (auto _ : state) {
        gameFrame();
    }
    setRate(state);
    countCalls(state, gameFrame);
    state.SetLabel(sizeLabel + " asteroids at level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_GameFrameAsteroidLevel)
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The floor the surface programs are measured against: a plain lit and fogged surface of one
// colour, with the same vertex program and inputs.
const char* const plainSurface = R"(#version 330 core
#include "lib/shading.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    vec3 colour = lit(vec3(0.5, 0.45, 0.4), vNormal, vWorld, 4.0, 0.25);
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
)";

// Replaces the rock and hull surfaces of a data copy with the plain one.
bool usePlainSurfaces(const std::string& dataPath) {
    for (const char* name : {"soil.frag.glsl", "wood.frag.glsl", "hull.frag.glsl"}) {
        std::ofstream file(dataPath + "Shaders/" + name, std::ios::trunc);
        file << plainSurface;
        if (!file) {
            return false;
        }
    }
    return true;
}

struct Options {
    int width = 1280;
    int height = 720;
    bool plain = false;
    // Where the pictures of the scenes go; empty to run the benchmarks.
    std::string pictures;
};

// Takes "--width N", "--height N", "--plain-surfaces" and "--pictures DIR" out of the arguments.
Options takeOptions(int& argc, char** argv) {
    Options options;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--width") == 0) {
            options.width = std::atoi(argv[++i]);
        } else if (i + 1 < argc && std::strcmp(argv[i], "--height") == 0) {
            options.height = std::atoi(argv[++i]);
        } else if (i + 1 < argc && std::strcmp(argv[i], "--pictures") == 0) {
            options.pictures = argv[++i];
        } else if (std::strcmp(argv[i], "--plain-surfaces") == 0) {
            options.plain = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    argc = static_cast<int>(rest.size());
    for (int i = 0; i < argc; ++i) {
        argv[i] = rest[static_cast<std::size_t>(i)];
    }
    return options;
}

// The first frame of a scene, as a picture.
bool writePicture(void (*scene)(), const std::string& file, std::ostream& console) {
    scene();
    game->updateView();
    std::string error;
    if (!korvum::FramePicture::write(file, game->width, game->height, error)) {
        console << "the picture was not written: " << error << std::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = takeOptions(argc, argv);
    const int width = options.width;
    const int height = options.height;
    const bool plain = options.plain;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    sizeLabel = std::to_string(width) + "x" + std::to_string(height) + (plain ? " plain" : "");
    // Once the game's log is open, std::cout writes into it: the report goes to the console.
    std::ostream console(std::cout.rdbuf());
    vortallbench::DataCopy data(vortallbench::viewConfiguration(width, height));
    auto application = std::make_unique<ApplicationVortall>();
    if (!data.ready() || (plain && !usePlainSurfaces(data.path())) ||
        !vortallbench::startGame(*application, data.path())) {
        console << "the game did not start" << std::endl;
        return 1;
    }
    game = application.get();
    if (game->width != width || game->height != height) {
        console << "the window is " << game->width << "x" << game->height << ", not " << sizeLabel
                << std::endl;
        return 1;
    }
    BaseGL::setVSync(false);
    game->updateWorld(0.02f); // brings the asteroids to life

    if (!options.pictures.empty()) {
        const bool written = writePicture(freshScene, options.pictures + "/scene.png", console) &&
                             writePicture(closeUpScene, options.pictures + "/close-up.png", console);
        game = nullptr;
        application->releaseAll();
        return written ? 0 : 1;
    }
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    game = nullptr;
    application->releaseAll();
    return 0;
}
