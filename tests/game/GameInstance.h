#pragma once

// Starts a game on the shared OpenGL context with the shipped data, through the
// application's own start-up steps from initShaderProgram to initWorld (initScene). The fixture stands
// in for the window and the entry points; no log file is opened (the output stays on
// std::cout). The model list is read once per test binary: the model manager keeps it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "application/World.h"
#include "definition/Parser.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "game/ApplicationVortall.h"
#include "scene/ModelManager.h"
#include "tests/support/GlContext.h"

namespace gametest {

inline std::string shippedData() {
    return std::string(VORTALL_SOURCE_DIR) + "/data/";
}

constexpr int viewWidth = 640;
constexpr int viewHeight = 480;
constexpr float stepTime = 0.02f;

inline std::unique_ptr<korvum::Module> parseConfiguration(const std::string& text) {
    korvum::Parser parser;
    parser.parse(text);
    return parser.detachModule();
}

// Runs the start-up steps of a game whose configuration is configText (none when empty).
// The result is that of the first failing step, or of initWorld.
inline bool startGame(korvum::ApplicationVortall& game, const std::string& configText,
                      const std::string& data = shippedData()) {
    static bool modelsLoaded = false;
    if (!GlContext::available()) {
        return false;
    }
    GlContext::get().makeCurrent();
    game.path = data;
    game.world = std::make_unique<korvum::World>();
    game.setPath(game.path);
    if (!configText.empty()) {
        game.configuration = parseConfiguration(configText);
    }
    game.width = viewWidth;
    game.height = viewHeight;
    game.loadModelList = !modelsLoaded;
    const bool started = game.initScene();
    // The manager keeps what the first start read.
    modelsLoaded = modelsLoaded || korvum::ModelManager::getInstance()->size() > 0;
    return started;
}

inline std::string serverConfiguration(int port) {
    return "<isServer><port>" + std::to_string(port) + "</port></isServer>";
}

inline std::string clientConfiguration(int port, const std::string& host = "127.0.0.1") {
    return "<server><address>" + host + "</address><port>" + std::to_string(port) + "</port></server>";
}

// A UDP port of the loopback that nobody holds at the moment of the call.
inline int freeUdpPort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Calls step until done() holds or the time runs out; the result is done().
inline bool waitFor(
    const std::function<bool()>& done, const std::function<void()>& step = [] {},
    std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool isFinite(const Vector4D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

inline bool isFinite(const Matrix4D& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

inline float distance(const Vector4D& a, const Vector4D& b) {
    return (a - b).norm3D();
}

inline int freeBlows(const korvum::ApplicationVortall& game) {
    int count = 0;
    for (const korvum::ForceBlow& blow : game.blowPool.items) {
        count += blow.available ? 1 : 0;
    }
    return count;
}

} // namespace gametest
