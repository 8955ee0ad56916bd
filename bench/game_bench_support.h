#pragma once

// Shared pieces of the game's benchmarks: a private copy of the shipped data with a chosen
// configuration, the game started through its real start-up sequence on a real window, a
// scene with every entity alive, and process memory figures.

#include <GLFW/glfw3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include "application/World.h"
#include "game/ApplicationVortall.h"

namespace vortallbench {

inline std::string shippedData() {
    return std::string(VORTALL_SOURCE_DIR) + "/data/";
}

inline std::string viewConfiguration(int width, int height) {
    return "<View>\n  <Width>" + std::to_string(width) + "</Width>\n  <Height>" + std::to_string(height) +
           "</Height>\n  <End>300</End>\n</View>\n";
}

inline std::string serverConfiguration(int port) {
    return "<isServer>\n  <port>" + std::to_string(port) + "</port>\n</isServer>\n";
}

// A copy of the shipped data (without logs and examples) in a fresh temporary directory,
// with configText as its "config.def". Removed with the object.
class DataCopy {
public:
    explicit DataCopy(const std::string& configText) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "vortall-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        directory = pattern;
        for (const fs::directory_entry& entry : fs::directory_iterator(shippedData())) {
            const std::string name = entry.path().filename().string();
            if (name == "examples" || entry.path().extension() == ".log" || name == "config.def") {
                continue;
            }
            fs::copy(entry.path(), fs::path(directory) / name, fs::copy_options::recursive);
        }
        std::ofstream(fs::path(directory) / "config.def") << configText;
    }
    ~DataCopy() {
        if (!directory.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        }
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    bool ready() const { return !directory.empty(); }
    std::string path() const { return directory + "/"; }

private:
    std::string directory;
};

// Swallows what is written while it lives (the game's own lines once its log is closed).
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(&sink)) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    class Discard : public std::streambuf {
    protected:
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    Discard sink;
    std::streambuf* previous;
};

// Starts a game from the data in dataPath exactly as the executable does (path, log,
// configuration, window, entry points, shaders, view, textures, models, world), then turns
// the camera as run() does before its loop. False when a start-up step fails.
inline bool startGame(korvum::ApplicationVortall& game, const std::string& dataPath) {
    game.path = dataPath;
    game.applicationName = "Vortall";
    if (!game.init()) {
        return false;
    }
    game.world->rotX(1.0f);
    game.world->moveIn(0.1f);
    return true;
}

// A point at distance d from the camera, at most `spread` radians off the view direction.
inline Vector4D pointInView(const korvum::World& world, std::mt19937& random, float d, float spread) {
    std::uniform_real_distribution<float> offAxis(-spread, spread);
    Vector4D direction = world.cameraDirection;
    direction.w = 0.0f;
    Vector4D side(direction.z, 0.0f, -direction.x, 0.0f);
    if (side.norm3D() < 1e-4f) {
        side = Vector4D(1.0f, 0.0f, 0.0f, 0.0f);
    }
    side.normalize3D();
    Vector4D up(direction.y * side.z - direction.z * side.y, direction.z * side.x - direction.x * side.z,
                direction.x * side.y - direction.y * side.x, 0.0f);
    Vector4D aim = direction + side * offAxis(random) + up * offAxis(random);
    aim.w = 0.0f;
    aim.normalize3D();
    Vector4D point = world.camera + aim * d;
    point.w = 1.0f;
    return point;
}

// Fires one shot through a pixel of the window, as a released left mouse button does.
inline void clickAt(korvum::ApplicationVortall& game, double x, double y) {
    game.cursorX = x;
    game.cursorY = y;
    game.manageButton(game.window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
}

// Brings every idle bullet and explosion to life in front of the camera: bullets fired
// through random pixels, explosions at random points of the view and random ages of their
// life. The asteroids come alive with the first step. Returns the number of entities alive.
inline int fillScene(korvum::ApplicationVortall& game, std::mt19937& random) {
    std::uniform_real_distribution<double> px(0.0, static_cast<double>(game.width));
    std::uniform_real_distribution<double> py(0.0, static_cast<double>(game.height));
    std::uniform_real_distribution<float> distance(20.0f, 200.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const korvum::Bullet& bullet : game.bullets) {
        if (!bullet.isAlive) {
            clickAt(game, px(random), py(random));
        }
    }
    // A fired bullet's drawn limits follow it from its first step on; until then they would
    // stay where it last was, and culling could leave it out of a frame.
    for (korvum::Bullet& bullet : game.bullets) {
        if (bullet.isAlive) {
            bullet.changeMatrixObject();
        }
    }
    for (korvum::Explosion& explosion : game.explosions) {
        if (!explosion.isAlive) {
            game.addExplosion(pointInView(*game.world, random, distance(random), 0.5f));
        }
    }
    for (korvum::Explosion& explosion : game.explosions) {
        if (explosion.isAlive && explosion.age == 0.0f) {
            explosion.update(explosion.maxAge * unit(random) * 0.9f);
        }
    }
    int alive = 0;
    for (const korvum::Enemy& enemy : game.enemies) {
        alive += enemy.isAlive ? 1 : 0;
    }
    for (const korvum::Bullet& bullet : game.bullets) {
        alive += bullet.isAlive ? 1 : 0;
    }
    for (const korvum::Explosion& explosion : game.explosions) {
        alive += explosion.isAlive ? 1 : 0;
    }
    return alive;
}

// A UDP port of the loopback that nobody holds at the moment of the call.
inline int freeUdpPort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Resident memory figures of this process, in kB ("VmRSS" now, "VmHWM" the peak).
inline long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

} // namespace vortallbench
