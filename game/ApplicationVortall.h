#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "application/Application3D.h"
#include "foundation/Log.h"
#include "foundation/Matrix4D.h"
#include "foundation/Vector4D.h"
#include "game/Bullet.h"
#include "game/CommandLine.h"
#include "game/ConnectionStatus.h"
#include "game/Enemy.h"
#include "game/Explosion.h"
#include "game/ForceBlow.h"
#include "game/Fusion.h"
#include "game/HelpOverlay.h"
#include "game/Joystick.h"
#include "game/KeyLayout.h"
#include "game/PhysicalObject.h"
#include "game/Pool.h"
#include "game/RecentViews.h"
#include "game/SmoothControls.h"

namespace korvum {

class Buffer;
class Client;
class IClone3D;
class Server;
class TextOverlay;

// The game: fifty asteroids, fifty laser bullets, twenty explosions, a pool of blows and the
// other player's ship, all alive for the whole run. A standalone or server instance simulates
// them; a server also sends every step's state to its client; a client only shows what its
// server sends and forwards its shots and camera.
class ApplicationVortall : public Application3D {
    KORVUM_CLASS_NAME(ApplicationVortall)

    static constexpr int COUNT_Enemies = 50;
    static constexpr int COUNT_Bullets = 50;
    static constexpr int COUNT_Explosions = 20;
    static constexpr int COUNT_PhysicalObjects = COUNT_Bullets + COUNT_Enemies + 2;
    static constexpr int COUNT_Blows = 100;
    static constexpr int AVATAR_INDEX = COUNT_Bullets + COUNT_Enemies;

    static constexpr short REQUEST_SpawnBullet = 0;
    static constexpr short REQUEST_MoveClient = 1;

    ApplicationVortall();
    ~ApplicationVortall() override;

    // Set-up.
    bool initWorld() override;
    void initPhysic();
    bool initLocalShaders();
    bool initWorldEnemies();
    bool initWorldBullets();
    bool initWorldExplosions();
    bool initWorldAvatars();
    bool initWorldFusion();
    bool initTextBanner();
    bool getNetworkConfiguration();
    bool initNetwork();
    bool initServer();
    bool initClient();
    bool connectToServer();
    // Client: the status line over the scene while it waits for its server or has lost it.
    bool initConnectionStatus();

    // Stops and joins the network agents before the framework's teardown: the process ends
    // with exit() right after it, and a reading thread must not outlive what it logs into.
    bool releaseAll() override;

    // Draws the world, then what stands over it; writes the screenshot once it is due, and
    // ends the game (as closing its window would) once a stop was requested.
    bool updateView() override;
    // The client's connection status over the scene.
    void drawConnectionStatus();
    // Set from a signal handler (termination, interrupt): the game ends at its next frame.
    static inline std::atomic<bool> stopRequested{false};

    // Simulation step.
    bool updateWorld(float dt) override;
    bool updateForces(float dt);
    bool updateEnemiesRange(float dt);
    bool isColliding(PhysicalObject* object, Vector4D& point, Vector4D& direction, float dt);
    void addBlowForce(PhysicalObject* target, Vector4D& point, float strength, Vector4D& direction);
    void addExplosion(const Vector4D& position);
    bool spawnBullet(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up);
    // Draws each asteroid with the level of detail its apparent size on screen calls for.
    void updateEnemiesDetail();
    Bullet* getFreeBullet();
    Explosion* getFreeExplosion();

    // Controls.
    void manageKey(GLFWwindow* w, int key, int scancode, int action, int mods) override;
    void manageButton(GLFWwindow* w, int button, int action, int mods) override;

    // Network protocol, server side.
    virtual void updateRemote();
    bool updateRemoteSpheres(Buffer& b);
    bool updateRemoteExplosions(Buffer& b);
    bool updateRemoteBullets(Buffer& b);
    bool updateRemotePosition(Buffer& b);
    bool updateRemoteViewer(Buffer& b);
    bool serveRemoteRequests();
    void manageRequest(Buffer* request);
    bool manageRequestSpawnBullet(Buffer* request);
    bool manageMoveClient(Buffer* request);
    bool moveClient(const Matrix4D& camera);

    // Network protocol, client side.
    void requestSpawnBullet(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up);
    void requestMoveClient();
    void showRemoteUpdates();
    bool showRemoteImpacts(Buffer& b);
    bool showRemoteServer(Buffer& b);
    bool showRemoteBullets(Buffer& b);
    bool showRemoteExplosions(Buffer& b);
    bool showRemoteSpheres(Buffer& b);

    // Joystick, polled by the step.
    virtual bool manageJoystickAxis();
    virtual bool manageJoystickButton();
    void setJoystick(std::unique_ptr<Joystick> j) { joystick = std::move(j); }

    // Whether "config.def" asks for the role banner (element "Banner" with "Visible").
    bool isBannerRequested();

    int bufferSize = 8082;
    std::array<Enemy, COUNT_Enemies> enemies;
    // The asteroids' incarnations, owned by the world.
    std::array<IClone3D*, COUNT_Enemies> enemyClones{};
    std::array<Bullet, COUNT_Bullets> bullets;
    std::array<Explosion, COUNT_Explosions> explosions;
    std::array<PhysicalObject*, COUNT_PhysicalObjects> physicalObjects{};
    Pool<ForceBlow, COUNT_Blows> blowPool;
    Fusion fusion;
    PhysicalObject avatar;
    bool isServer = false;
    bool isClient = false;
    bool isConnected = false;
    std::string serverAddress;
    std::unique_ptr<Client> client;
    std::unique_ptr<Server> server;
    int port = 0;
    // Client: the views around its recent move requests, which states only echo.
    RecentViews recentViews;
    // Client: when its states came, and the line that tells it; the line's margin and height in pixels.
    std::unique_ptr<ConnectionStatus> connectionStatus;
    std::unique_ptr<TextOverlay> statusOverlay;
    static constexpr int statusMargin = 10;
    static constexpr int statusLineHeight = 20;
    // The role chosen on the command line; FromConfiguration leaves it to "config.def".
    // Server and Client take their address and port from serverAddress and port.
    CommandLine::Role roleChoice = CommandLine::Role::FromConfiguration;
    // A PNG of the window written that many seconds after the first frame, then the game ends.
    std::string screenshotFile;
    double screenshotDelay = CommandLine::defaultScreenshotDelay;
    // Controls chosen in "config.def" (element Controls): the keys that fly, and whether a
    // held key flies every frame (smooth) instead of once per key event.
    KeyLayout keyLayout;
    bool smoothControls = false;
    SmoothControls smooth;
    // F1's controls and the start's hint; null when the font is missing.
    std::unique_ptr<HelpOverlay> help;

private:
    // Writes the screenshot once its time has come and asks the window to close.
    void takeScreenshotWhenDue();
    // Reads the controls and the help's hint from the configuration and loads the help.
    void initControls();
    // Smooth controls: flies by the movement keys held since the last frame.
    void flyByHeldKeys();

    // Respawns one asteroid 245 units from the camera or the avatar (the draws are in order).
    void respawnEnemy(Enemy& enemy, const Vector4D& camera, const Vector4D& avatarPosition);
    // Takes a blow from the pool and gives it to target; a refused or missing blow is skipped.
    void giveBlow(PhysicalObject& target, const Vector4D& direction, float strength, const Vector4D* point);
    void stopNetwork();

    std::unique_ptr<Joystick> joystick = std::make_unique<Joystick>();
    // Lines that can repeat every step or with every request.
    LogLimit noUpdateLines;
    LogLimit droppedRequestLines;
    double firstFrameTime = -1.0;
    double lastMoveRequestTime = -1.0;
    bool screenshotFailed = false;
};

} // namespace korvum
