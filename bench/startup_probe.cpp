// The game's start as the executable makes it, ended after its first swapped frame (and,
// with --play, after a simulated session), so that whole-process runs end by themselves.
//
//   vortall_probe --data DIR [--play STEPS]
//   vortall_probe --bare      (the floor: a window of the same size cleared and swapped once)
//
// Prints, one "key value" per line: the wall-clock time (CLOCK_REALTIME, ns) when main was
// entered and when the first frame had been swapped and finished, the time of every start-up
// step, and resident memory (kB) after the start and after the played steps. --play runs
// STEPS world updates of 0.02 s (fifty a second) with a shot through a random pixel on one
// step in five, as a player firing five times a second.
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/game_bench_support.h"
#include "foundation/Object.h"
#include "rendering/BaseGL.h"

namespace {

long long realtimeNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The game with every start-up step timed.
class TimedVortall : public korvum::ApplicationVortall {
public:
    struct Span {
        const char* name;
        long long start;
        long long end;
    };

    bool initPath() override {
        return timed("initPath", [this] { return ApplicationVortall::initPath(); });
    }
    bool initLog() override {
        return timed("initLog", [this] { return ApplicationVortall::initLog(); });
    }
    bool initConfig() override {
        return timed("initConfig", [this] { return ApplicationVortall::initConfig(); });
    }
    bool initWindow() override {
        return timed("initWindow", [this] { return ApplicationVortall::initWindow(); });
    }
    bool initGraphicObject() override {
        return timed("initGraphicObject", [this] { return ApplicationVortall::initGraphicObject(); });
    }
    bool initEvents() override {
        return timed("initEvents", [this] { return ApplicationVortall::initEvents(); });
    }
    bool initShaderProgram() override {
        return timed("initShaderProgram", [this] { return ApplicationVortall::initShaderProgram(); });
    }
    bool initOpenGLVariables() override {
        return timed("initOpenGLVariables", [this] { return ApplicationVortall::initOpenGLVariables(); });
    }
    bool initView() override {
        return timed("initView", [this] { return ApplicationVortall::initView(); });
    }
    bool initTextures() override {
        return timed("initTextures", [this] { return ApplicationVortall::initTextures(); });
    }
    bool initModels() override {
        return timed("initModels", [this] { return ApplicationVortall::initModels(); });
    }
    bool initWorld() override {
        return timed("initWorld", [this] { return ApplicationVortall::initWorld(); });
    }

    std::vector<Span> spans;

private:
    template <typename Step> bool timed(const char* name, Step step) {
        const long long start = realtimeNanoseconds();
        const bool result = step();
        spans.push_back({name, start, realtimeNanoseconds()});
        return result;
    }
};

void printMemory(const char* when) {
    std::printf("rss_kb_%s %ld\n", when, vortallbench::statusKilobytes("VmRSS"));
    std::printf("peak_rss_kb_%s %ld\n", when, vortallbench::statusKilobytes("VmHWM"));
    std::printf("objects_%s %zu\n", when, Object::countInstances());
}

// A bare GLFW window of the game's size, cleared and swapped once: what opening a window
// with a software OpenGL context costs by itself.
int bareWindow(long long mainEntered) {
    if (glfwInit() != GLFW_TRUE) {
        return 1;
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(1280, 720, "Vortall", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glClearColor(0.01f, 0.01f, 0.05f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    glFinish();
    const long long firstFrame = realtimeNanoseconds();
    glfwPollEvents();
    std::printf("main_entered_ns %lld\n", mainEntered);
    std::printf("first_frame_ns %lld\n", firstFrame);
    printMemory("after_start");
    std::fflush(stdout);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const long long mainEntered = realtimeNanoseconds();
    std::string data;
    long steps = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--play") == 0) {
            steps = std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) {
        return bareWindow(mainEntered);
    }
    if (data.empty()) {
        std::fprintf(stderr, "usage: %s --data DIR [--play STEPS] | --bare\n", argv[0]);
        return 2;
    }
    if (data.back() != '/') {
        data += '/';
    }

    auto* game = new TimedVortall();
    game->path = data;
    game->applicationName = "Vortall";
    if (!game->init()) {
        std::printf("start failed\n");
        return 1;
    }
    // The first pass of the main loop, after the camera turn that run() makes.
    game->world->rotX(1.0f);
    game->world->moveIn(0.1f);
    game->updateView();
    glfwSwapBuffers(game->window);
    glFinish();
    const long long firstFrame = realtimeNanoseconds();
    glfwPollEvents();

    std::printf("gl_renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("gl_version %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("main_entered_ns %lld\n", mainEntered);
    std::printf("first_frame_ns %lld\n", firstFrame);
    long long previousEnd = mainEntered;
    for (const TimedVortall::Span& span : game->spans) {
        // The gap before initWindow is glfwInit, the one after initWorld the frame.
        if (span.start - previousEnd > 100000) {
            std::printf("step_us_between_before_%s %lld\n", span.name, (span.start - previousEnd) / 1000);
        }
        std::printf("step_us_%s %lld\n", span.name, (span.end - span.start) / 1000);
        previousEnd = span.end;
    }
    std::printf("step_us_first_frame %lld\n", (firstFrame - previousEnd) / 1000);
    printMemory("after_start");

    if (steps > 0) {
        std::mt19937 random(20261218u);
        std::uniform_real_distribution<double> px(0.0, static_cast<double>(game->width));
        std::uniform_real_distribution<double> py(0.0, static_cast<double>(game->height));
        std::uniform_int_distribution<int> oneInFive(0, 4);
        long shots = 0;
        const long long playStart = realtimeNanoseconds();
        for (long i = 0; i < steps; ++i) {
            if (oneInFive(random) == 0) {
                vortallbench::clickAt(*game, px(random), py(random));
                ++shots;
            }
            game->updateWorld(0.02f);
            if (i == steps / 10) {
                printMemory("after_tenth");
            }
        }
        const long long playEnd = realtimeNanoseconds();
        std::printf("played_steps %ld\n", steps);
        std::printf("played_shots %ld\n", shots);
        std::printf("played_us_per_step %.2f\n",
                    static_cast<double>(playEnd - playStart) / 1000.0 / static_cast<double>(steps));
        printMemory("after_play");
    }
    std::fflush(stdout);

    // The teardown of a normal end.
    const bool ended = game->releaseAll();
    delete game;
    return ended ? 0 : 1;
}
