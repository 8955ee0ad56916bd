#include "game/ApplicationVortall.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "application/World.h"
#include "definition/Module.h"
#include "definition/Token.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "game/EntityState.h"
#include "geometry/Cylinder.h"
#include "geometry/Shape.h"
#include "geometry/ShapeIndexed.h"
#include "geometry/Sphere.h"
#include "geometry/Triangle.h"
#include "network/Buffer.h"
#include "network/Client.h"
#include "network/NetworkManager.h"
#include "network/Server.h"
#include "rendering/FramePicture.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextFont.h"
#include "rendering/TextOverlay.h"
#include "rendering/TextProvider.h"
#include "rendering/TextureManager.h"
#include "scene/IClone3D.h"
#include "scene/ModelManager.h"
#include "scene/Shape3D.h"
#include "scene/ShapeIndexed3D.h"

namespace korvum {

namespace {

constexpr float hitStrength = 300.0f;
constexpr float joystickBlowStrength = 10000.0f;
constexpr float blowLifetime = 0.1f;
constexpr float blastRadius = 20.0f;
constexpr float enemyRange = 250.0f;
constexpr float spawnDistance = 245.0f;
constexpr float bulletLifetime = 5.0f;
constexpr float bulletSpeed = 200.0f;

ShaderProgramBase* findProgram(const char* name) {
    return static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram(name));
}

// A clone of a loaded model; null with an error line when the model manager does not hold it.
IClone3D* cloneModel(const char* name) {
    IClone3D* clone = ModelManager::getInstance()->createClone(name);
    if (clone == nullptr) {
        Log() << "[ERROR] model " << name << " is not loaded: check models.txt";
    }
    return clone;
}

Vector4D drawVector(float (*draw)()) {
    const float first = draw();
    const float second = draw();
    const float third = draw();
    return Vector4D(third, second, first, 0.0f);
}

float drawMinusOneOne() {
    return Random::aleaFloatMinusOneOne();
}
float drawMinusThreeThree() {
    return Random::aleaFloatMinusRangeRange(3.0f);
}

// Requests come from the network: a value that is not finite, or so large that the step
// could overflow it, would spread through the blows to the whole world.
constexpr float largestRequestValue = 1.0e6f;

bool isSaneValue(float v) {
    return std::isfinite(v) && std::fabs(v) <= largestRequestValue;
}

bool isSane(const Vector4D& v) {
    return isSaneValue(v.x) && isSaneValue(v.y) && isSaneValue(v.z) && isSaneValue(v.w);
}

bool isSane(const Matrix4D& m) {
    for (float v : m.m) {
        if (!isSaneValue(v)) {
            return false;
        }
    }
    return true;
}

// A port outside the UDP range would be cut to 16 bits and bind somewhere else: it counts as
// no port at all.
bool isUdpPort(int32_t value) {
    return value >= 1 && value <= 65535;
}

// The first entity of a pool that is not alive; null when all are.
template <typename T, std::size_t N> T* firstDead(std::array<T, N>& pool) {
    const auto found =
        std::find_if(pool.begin(), pool.end(), [](const T& entity) { return !entity.isAlive; });
    return found == pool.end() ? nullptr : &*found;
}

} // namespace

ApplicationVortall::ApplicationVortall() {
    Log() << "Buffer size: " << bufferSize;
    backgroundColor = Vector4D(0.01f, 0.01f, 0.05f, 1.0f);
    Log() << "COUNT_Enemies: " << COUNT_Enemies;
    Log() << "COUNT_Bullets: " << COUNT_Bullets;
    Log() << "COUNT_Explosions: " << COUNT_Explosions;
}

ApplicationVortall::~ApplicationVortall() {
    stopNetwork();
}

bool ApplicationVortall::releaseAll() {
    stopNetwork();
    isConnected = false;
    // Fonts and programs are OpenGL objects: they go while the context exists.
    statusOverlay.reset();
    help.reset();
    // A screenshot that was asked for and not written makes the run a failure.
    return Application3D::releaseAll() && !screenshotFailed;
}

bool ApplicationVortall::updateView() {
    flyByHeldKeys();
    Application3D::updateView();
    drawConnectionStatus();
    if (help) {
        help->draw(width, height, glfwGetTime());
    }
    takeScreenshotWhenDue();
    if (stopRequested.exchange(false)) {
        Log() << "[Information] stop requested: the game ends";
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    return true;
}

void ApplicationVortall::takeScreenshotWhenDue() {
    if (screenshotFile.empty()) {
        return;
    }
    const double now = glfwGetTime();
    if (firstFrameTime < 0.0) {
        firstFrameTime = now;
    }
    if (now - firstFrameTime < screenshotDelay) {
        return;
    }
    std::string error;
    if (FramePicture::write(screenshotFile, width, height, error)) {
        Log() << "[Information] screenshot written: " << screenshotFile;
        std::printf("[information] screenshot written to %s\n", screenshotFile.c_str());
    } else {
        Log() << "[ERROR] screenshot not written: " << screenshotFile << ": " << error;
        std::fprintf(stderr, "Vortall: screenshot not written to %s: %s\n", screenshotFile.c_str(),
                     error.c_str());
        screenshotFailed = true;
    }
    std::fflush(stdout);
    screenshotFile.clear();
    glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void ApplicationVortall::stopNetwork() {
    // The reading threads touch the agents only: stop and join them before anything goes.
    if (server) {
        server->endReadPoolClients();
        server->endConnection();
        server.reset();
    }
    if (client) {
        client->endReadPoolLastServer();
        client->endConnection();
        client.reset();
    }
    NetworkManager::getInstance()->endService();
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool ApplicationVortall::initWorld() {
    initLocalShaders();
    initPhysic();
    if (getNetworkConfiguration() && NetworkManager::getInstance()->init()) {
        // A server that fails goes on standalone; a client that fails shows a still world.
        if (isServer) {
            initServer();
        } else {
            initClient();
        }
    }
    Log() << "[Information] Joystick information: " << glfwJoystickPresent(GLFW_JOYSTICK_1);
    setCulling(true);
    if (!initWorldEnemies() || !initWorldBullets() || !initWorldExplosions() || !initWorldAvatars()) {
        return false;
    }
    updateFrequency = 50.0f;
    initControls();
    if (isBannerRequested()) {
        // Optional: a missing font only costs the banner.
        initTextBanner();
    }
    if (isClient) {
        initConnectionStatus();
    }
    return true;
}

bool ApplicationVortall::initConnectionStatus() {
    connectionStatus = std::make_unique<ConnectionStatus>(serverAddress, port);
    statusOverlay = std::make_unique<TextOverlay>();
    if (!statusOverlay->load(path)) {
        // Optional as well: without its font the client only lacks the status line.
        statusOverlay.reset();
        return false;
    }
    statusOverlay->setPosition(statusMargin, statusMargin);
    statusOverlay->setLineHeight(statusLineHeight);
    return true;
}

void ApplicationVortall::drawConnectionStatus() {
    if (!connectionStatus || !statusOverlay) {
        return;
    }
    const std::string line = connectionStatus->line(ConnectionStatus::Clock::now());
    statusOverlay->setLines({line});
    statusOverlay->setVisible(!line.empty());
    statusOverlay->draw(width, height);
}

void ApplicationVortall::initPhysic() {
    for (int i = 0; i < COUNT_Bullets; ++i) {
        physicalObjects[i] = &bullets[i];
    }
    for (int i = 0; i < COUNT_Enemies; ++i) {
        physicalObjects[COUNT_Bullets + i] = &enemies[i];
    }
    physicalObjects[AVATAR_INDEX] = &avatar;
    physicalObjects[AVATAR_INDEX + 1] = nullptr;
}

bool ApplicationVortall::initLocalShaders() {
    world->initializeShaderProgram(findProgram("MapTextured"));
    return true;
}

bool ApplicationVortall::initWorldEnemies() {
    for (int i = 0; i < COUNT_Enemies; ++i) {
        int kind = static_cast<int>(Random::aleaFloatZeroRange(2.0f));
        if (kind == 2) {
            kind = 1;
        }
        IClone3D* clone = cloneModel(kind == 0 ? "asteroid" : "asteroid2");
        if (clone == nullptr) {
            return false;
        }
        world->addElement(clone);
        clone->getMatrixObjectChange()->setI4();
        enemies[i].setIncarnation(clone);
        enemyClones[i] = clone;
    }
    return true;
}

bool ApplicationVortall::initWorldBullets() {
    ShaderProgramBase* laser = findProgram("Laser");
    Matrix4D alongY = Matrix4D::getI4();
    alongY.rotX(static_cast<float>(M_PI / 2.0));
    for (Bullet& bullet : bullets) {
        auto* shape = new ShapeIndexed();
        Cylinder(Vector4D(0.0f, 0.0f, 0.0f, 1.0f), 2.0f, 0.15f).includeShape(shape, nullptr);
        shape->transform(alongY);
        auto* laserObject = new ShapeIndexed3D();
        laserObject->elementType = IObject3D::BLENDED;
        laserObject->setShape(shape);
        laserObject->setShaderProgram(laser);
        Matrix4D* matrix = laserObject->getMatrixObjectChange();
        matrix->setI4();
        matrix->setPosition(0.0f, 0.0f, 0.0f);
        laserObject->changeMatrixObject();
        laserObject->make();
        bullet.setIncarnation(laserObject);
        bullet.radius = 1.0f;
        laserObject->hide();
        world->addElement(laserObject);
    }
    return true;
}

bool ApplicationVortall::initWorldExplosions() {
    ShaderProgramBase* glow = findProgram("Explosion");
    for (Explosion& explosion : explosions) {
        auto* shape = new ShapeIndexed();
        Sphere sphere(Vector4D(0.0f, 0.0f, 0.0f, 1.0f), 0.01f);
        sphere.setDivision(20);
        sphere.includeShape(shape, nullptr);
        auto* sphereObject = new ShapeIndexed3D();
        sphereObject->setShape(shape);
        sphereObject->setShaderProgram(glow);
        sphereObject->elementType = IObject3D::BLENDED;
        sphereObject->hide();
        Matrix4D* matrix = explosion.getMatrixObjectChange();
        matrix->setI4();
        matrix->setPosition(0.0f, 0.0f, 0.0f);
        explosion.setIncarnation(sphereObject);
        explosion.changeMatrixObject();
        sphereObject->make();
        explosion.radius = 0.1f;
        world->addElement(sphereObject);
    }
    return true;
}

bool ApplicationVortall::initWorldAvatars() {
    IClone3D* ship = cloneModel("spaceship");
    if (ship == nullptr) {
        return false;
    }
    world->addElement(ship);
    avatar.setIncarnation(ship);
    Matrix4D* matrix = avatar.getMatrixObjectChange();
    matrix->setI4();
    matrix->setPosition(15.0f, 10.0f, -20.0f);
    avatar.radius = 2.0f;
    avatar.maxAge = 1.0e21f;
    avatar.mass = 50.0f;
    avatar.inertia = 15.0f;
    avatar.changeMatrixObject();
    avatar.alive();
    return true;
}

bool ApplicationVortall::initWorldFusion() {
    ShaderProgramBase* program = findProgram("Fusion");
    world->initializeShaderProgram(program);
    Cylinder funnel(Vector4D(0.0f, 0.0f, 0.0f, 1.0f), Vector4D(0.0f, 0.0f, 10.0f, 1.0f), 1.0f, 3.0f, false);
    funnel.setDivision(20);
    auto* shape = new Shape();
    funnel.includeShape(shape, nullptr);
    auto* object = new Shape3D(shape);
    object->twoSided = true;
    object->setShaderProgram(program);
    object->make();
    object->elementType = IObject3D::BLENDED;
    world->addElement(object);
    object->getMatrixObjectChange()->setI4();
    object->changeMatrixObject();
    fusion.setIncarnation(object);
    fusion.alive();
    return true;
}

bool ApplicationVortall::initTextBanner() {
    ShaderProgramBase* program = findProgram("Text");
    world->initializeShaderProgram(program);
    TextureManager::getInstance()->setPath(path);
    Log() << "[Information] path: " << path;

    auto font = std::make_unique<TextFont>();
    font->setShaderProgram(program);
    font->setName("Arial");
    if (!font->importOFT(path)) {
        Log() << "[ERROR] Texture Arial ill formed !";
        return false;
    }
    TextProvider provider;
    provider.lineLength = 10;
    provider.lineWidth = provider.baseSize * 10.0f;
    provider.wrapBetweenWords = true; // "connect / ed" would read badly
    provider.font = font.get();
    Log() << "creation message banner";

    const char* text = "Application is not connected to a network !";
    if (isConnected) {
        text = isServer ? "Application behaves as server !" : "Application behaves as client !";
    }
    std::unique_ptr<Shape3D> banner = provider.createQuadMessage(text);
    if (!banner) {
        return false;
    }
    Matrix4D* matrix = banner->getMatrixObjectChange();
    matrix->setI4();
    matrix->setPosition(0.0f, 2.0f, -2.0f);
    banner->changeMatrixObject();
    banner->elementType = IObject3D::BLENDED;
    world->addElement(banner.release());
    return true;
}

bool ApplicationVortall::isBannerRequested() {
    return hasConfiguration("Banner", "Visible");
}

bool ApplicationVortall::getNetworkConfiguration() {
    switch (roleChoice) {
    case CommandLine::Role::Standalone:
        Log() << "[Information] application plays alone (command line)";
        return false;
    case CommandLine::Role::Server:
        Log() << "[Information] application is server (command line)";
        Log() << "Port: " << port;
        isServer = true;
        isClient = false;
        return true;
    case CommandLine::Role::Client:
        Log() << "[Information] application is client of " << serverAddress << ":" << port
              << " (command line)";
        isServer = false;
        isClient = true;
        return true;
    case CommandLine::Role::FromConfiguration:
        break;
    }
    if (!configuration) {
        return false;
    }
    configuration->dump();
    if (const Token* serverElement = configuration->find("server")) {
        isServer = false;
        isClient = true;
        const std::optional<std::string> address = serverElement->findString("address");
        if (!address) {
            return false;
        }
        serverAddress = *address;
        const std::optional<int32_t> value = serverElement->findInt("port");
        if (!value || !isUdpPort(*value)) {
            return false;
        }
        port = *value;
        return true;
    }
    if (const Token* serverRole = configuration->find("isServer")) {
        Log() << "[Information] application is server";
        const std::optional<int32_t> value = serverRole->findInt("port");
        if (!value || !isUdpPort(*value)) {
            Log() << "[ERROR] Port not defined!";
            return false;
        }
        port = *value;
        isServer = true;
        isClient = false;
        Log() << "Port: " << port;
        return true;
    }
    return false;
}

bool ApplicationVortall::initNetwork() {
    if (!getNetworkConfiguration() || !NetworkManager::getInstance()->init()) {
        return false;
    }
    return isServer ? initServer() : initClient();
}

bool ApplicationVortall::initServer() {
    if (server) {
        Log() << "[ERROR] server is already instantiated !";
        return false;
    }
    server = std::make_unique<Server>(1);
    server->setBufferSize(bufferSize);
    server->setPort(port);
    isConnected = server->initConnection();
    if (!isConnected) {
        Log() << "[ERROR] server is not connecting !";
        return false;
    }
    Log() << "[Success] server is now connected before accepting potential clients!";
    if (server->initReadPoolClients()) {
        Log() << "[Success] server is now reading in pool the messages !";
        isServer = true;
        return true;
    }
    isServer = false;
    Log() << "[ERROR] server cannot read pool of messages";
    return false;
}

bool ApplicationVortall::initClient() {
    if (client) {
        Log() << "[ERROR] server is already instantiated !";
        return false;
    }
    client = std::make_unique<Client>();
    client->setBufferSize(bufferSize);
    return connectToServer();
}

bool ApplicationVortall::connectToServer() {
    client->setServerAddress(serverAddress);
    client->setPort(port);
    if (!client->initConnection()) {
        Log() << "[ERROR] client couldn't connect !";
        return false;
    }
    isConnected = true;
    if (client->initReadPoolLastServer()) {
        Log() << "[Success] client is now reading in pool the messages !";
        isClient = true;
        return true;
    }
    isClient = false;
    Log() << "[ERROR] client cannot read pool of messages";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Simulation step

bool ApplicationVortall::updateWorld(float dt) {
    Application3D::updateWorld();
    manageJoystickAxis();
    if (isClient) {
        if (isConnected && client) {
            // Keeps the registration alive and sends again the requests not acknowledged.
            client->maintainConnection();
        }
        showRemoteUpdates();
        updateEnemiesDetail();
        return true;
    }
    updateForces(dt);
    updateEnemiesRange(dt);
    Vector4D point;
    Vector4D direction;
    for (Enemy& enemy : enemies) {
        if (!enemy.isAlive) {
            continue;
        }
        enemy.update(dt);
        if (isColliding(&enemy, point, direction, dt)) {
            addBlowForce(&enemy, point, hitStrength, direction);
        }
    }
    if (isColliding(&avatar, point, direction, dt)) {
        addBlowForce(&avatar, point, hitStrength, direction);
    }
    for (Bullet& bullet : bullets) {
        if (bullet.isAlive) {
            bullet.update(dt);
        } else {
            // A bullet that died with a blast's blow in a slot would keep it out of the pool
            // until it is fired again: a dead bullet still gives back its dead blows.
            bullet.cleanForces();
        }
    }
    for (Explosion& explosion : explosions) {
        if (explosion.isAlive) {
            explosion.update(dt);
        }
    }
    manageJoystickButton();
    avatar.update(dt);
    updateEnemiesDetail();
    if (isServer) {
        updateRemote();
    }
    return true;
}

bool ApplicationVortall::updateForces(float dt) {
    for (ForceBlow& blow : blowPool.items) {
        if (!blow.available && blow.isAlive) {
            blow.update(dt);
        }
    }
    return true;
}

bool ApplicationVortall::updateEnemiesRange(float) {
    const Vector4D camera = world->camera;
    const Vector4D avatarPosition = avatar.getPosition();
    for (Enemy& enemy : enemies) {
        if (enemy.isAlive) {
            const float toCamera = (enemy.getPosition() - camera).norm3D();
            const float toAvatar = (enemy.getPosition() - avatarPosition).norm3D();
            if (toCamera < enemyRange || toAvatar < enemyRange) {
                continue;
            }
            enemy.die();
            if (enemy.isAlive) {
                continue;
            }
        }
        respawnEnemy(enemy, camera, avatarPosition);
    }
    return true;
}

void ApplicationVortall::respawnEnemy(Enemy& enemy, const Vector4D& camera, const Vector4D& avatarPosition) {
    enemy.cleanup();
    const double u = Random::aleaFloatZeroOne();
    const float size = static_cast<float>(std::pow(u, 8.0) * 10.0 + 1.0);
    enemy.mass = size;
    enemy.maxAge = size;
    enemy.radius = size * 6.0f;
    enemy.inertia = size * 10.0f;
    enemy.cineticMoment = drawVector(drawMinusThreeThree);

    Matrix4D* matrix = enemy.getMatrixObjectChange();
    matrix->setI4();
    matrix->rotX(Random::aleaFloatZeroRange(6.28f));
    matrix->rotZ(Random::aleaFloatZeroRange(3.14f));
    matrix->enlarge(size);

    Vector4D place = drawVector(drawMinusOneOne);
    place.normalize3D();
    place = place * spawnDistance;
    place += Random::aleaFloatZeroOne() > 0.5f ? camera : avatarPosition;
    place.w = 1.0f;
    enemy.setPosition(place);

    Vector4D drift = drawVector(drawMinusOneOne);
    drift.normalize3D();
    enemy.speed = drift * 20.0f;
    enemy.alive();
}

bool ApplicationVortall::isColliding(PhysicalObject* object, Vector4D& point, Vector4D& direction, float dt) {
    const Vector4D objectPosition = object->getPosition();
    for (Bullet& bullet : bullets) {
        if (!bullet.isAlive) {
            continue;
        }
        Vector4D offset = objectPosition - bullet.getPosition();
        Vector4D travel = bullet.speed;
        const float speed = travel.norm3D();
        const float sweep = speed * dt;
        const float reach = bullet.radius + object->radius;
        // A hit lies within sweep + reach along the path and within reach across it, so within
        // sqrt(2) * (sweep + reach) of the object: most bullets are rejected here, cheaply.
        if (offset.scal3D(offset) > 2.0f * (sweep + reach) * (sweep + reach)) {
            continue;
        }
        // Behind its position the sphere sweeps only the path the bullet has really flown: a
        // bullet fired since the last step has flown none, and must not hit the ship that
        // fired it (on a slow server the step would reach back past the muzzle).
        const float flown = std::min(sweep, speed * bullet.age);
        travel.normalize3D();
        const float along = offset.scal3D(travel);
        if (along < -flown - reach || along > sweep + reach) {
            continue;
        }
        travel = travel * along;
        offset = offset - travel;
        if (offset.norm3D() < reach) {
            direction = travel;
            point = bullet.getPosition();
            bullet.die();
            return true;
        }
    }
    return false;
}

void ApplicationVortall::giveBlow(PhysicalObject& target, const Vector4D& direction, float strength,
                                  const Vector4D* point) {
    ForceBlow* blow = blowPool.acquire();
    if (blow == nullptr) {
        return; // every blow is in use: this one is skipped
    }
    blow->maxAge = blowLifetime;
    blow->alive();
    blow->setBaseForce(direction, strength);
    const bool added = point != nullptr ? target.addForce(blow, *point) : target.addForce(blow);
    if (!added) {
        blow->available = true;
    }
}

void ApplicationVortall::addBlowForce(PhysicalObject* target, Vector4D& point, float strength,
                                      Vector4D& direction) {
    addExplosion(point);
    giveBlow(*target, direction, strength, &point);
    for (PhysicalObject* neighbour : physicalObjects) {
        if (neighbour == nullptr || neighbour == target || !neighbour->isAlive) {
            continue;
        }
        const Vector4D away = neighbour->getPosition() - point;
        if (away.norm3D() < blastRadius) {
            giveBlow(*neighbour, away, strength, nullptr);
        }
    }
}

void ApplicationVortall::addExplosion(const Vector4D& position) {
    Explosion* explosion = getFreeExplosion();
    if (explosion == nullptr) {
        return;
    }
    Matrix4D* matrix = explosion->getMatrixObjectChange();
    matrix->setI4();
    matrix->setPosition(position);
    explosion->changeMatrixObject();
    explosion->alive();
    explosion->maxAge = Random::aleaFloatZeroRange(2.0f) + 0.5f;
}

bool ApplicationVortall::spawnBullet(const Vector4D& origin, const Vector4D& velocity, const Vector4D& up) {
    if (Bullet* bullet = getFreeBullet()) {
        bullet->fire(origin, velocity, up);
        bullet->maxAge = bulletLifetime;
    }
    return true;
}

void ApplicationVortall::updateEnemiesDetail() {
    // An asteroid's apparent radius: its model is about six units across per unit of size
    // (the scale of its matrix), seen from the camera. Thresholds in view units, where 1 is
    // half the window's width (the projection's half-angle is a quarter turn's half).
    constexpr float modelRadius = 6.0f;
    constexpr std::array<float, 3> finerAbove{0.2f, 0.1f, 0.05f};
    Matrix4D cameraPlacement;
    if (!world->getView().invert(cameraPlacement)) {
        return;
    }
    const Vector4D camera = cameraPlacement.getPosition();
    for (int i = 0; i < COUNT_Enemies; ++i) {
        IClone3D* clone = enemyClones[i];
        if (clone == nullptr || !enemies[i].isAlive) {
            continue;
        }
        const Matrix4D& placement = *enemies[i].getMatrixObject();
        const float distance = std::max((placement.getPosition() - camera).norm3D(), 1.0f);
        const float apparent = placement.getColumn(0).norm3D() * modelRadius / distance;
        int16_t level = 0;
        while (level < 3 && apparent <= finerAbove[level]) {
            ++level;
        }
        if (level != clone->getLOD()) {
            clone->setLOD(level);
            clone->setModel(clone->getModel()); // shares that level's buffers: nothing uploaded
        }
    }
}

Bullet* ApplicationVortall::getFreeBullet() {
    return firstDead(bullets);
}

Explosion* ApplicationVortall::getFreeExplosion() {
    return firstDead(explosions);
}

// ---------------------------------------------------------------------------------------------
// Controls

void ApplicationVortall::manageKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (key == GLFW_KEY_F1 && action == GLFW_PRESS && help) {
        help->toggle();
    }
    const Matrix4D viewBefore = world ? world->getView() : Matrix4D();
    const int frameworkKey = keyLayout.toFramework(key);
    if (smoothControls && SmoothControls::isMovementKey(frameworkKey) && world) {
        // The key flies while it is down (flyByHeldKeys); its events only say when, and where.
        smooth.keyEvent(frameworkKey, action != GLFW_RELEASE, glfwGetTime());
        Log() << "[information] Position in world: " << world->getPosition();
    } else {
        Application3D::manageKey(w, frameworkKey, scancode, action, mods);
    }
    if (smoothControls && world) {
        Log() << "[Information] View direction: " << world->cameraDirection << " from " << world->camera
              << " at " << glfwGetTime();
    }
    if (isClient && isConnected && world) {
        // States still carry the view the key moved away from until the request's round trip is over.
        recentViews.remember(viewBefore, RecentViews::Clock::now());
        requestMoveClient();
    }
}

void ApplicationVortall::initControls() {
    smoothControls = hasConfiguration("Controls", "Smooth");
    keyLayout =
        KeyLayout(hasConfiguration("Controls", "WASD") ? KeyLayout::Kind::Wasd : KeyLayout::Kind::Framework);
    const float turnSpeed = configurationFloat("Controls", "TurnSpeed", SmoothControls::turnSpeedDefault);
    const float flySpeed = configurationFloat("Controls", "FlySpeed", SmoothControls::flySpeedDefault);
    smooth.turnSpeed = turnSpeed > 0.0f ? turnSpeed : SmoothControls::turnSpeedDefault;
    smooth.flySpeed = flySpeed > 0.0f ? flySpeed : SmoothControls::flySpeedDefault;
    if (smoothControls) {
        Log() << "[Information] smooth controls, turn " << smooth.turnSpeed << " rad/s, fly "
              << smooth.flySpeed << " units/s";
    }
    if (keyLayout.getKind() == KeyLayout::Kind::Wasd) {
        Log() << "[Information] W / A / S / D fly in place of Z / S and the arrows";
    }
    const int hintSeconds = configurationInt("Help", "Hint", HelpOverlay::hintSecondsDefault);
    help = std::make_unique<HelpOverlay>();
    if (!help->load(path, HelpOverlay::controlLines(keyLayout, smoothControls), hintSeconds)) {
        Log() << "[Warning] no help over the scene: its font is missing";
        help.reset();
    }
}

void ApplicationVortall::flyByHeldKeys() {
    if (!smoothControls || !world) {
        return;
    }
    const double now = glfwGetTime();
    const Matrix4D viewBefore = world->getView();
    if (!smooth.apply(*world, now)) {
        return;
    }
    checkChangePointOfView();
    // A client tells its server where it flies, at a bounded rate; each key event tells it too.
    constexpr double moveRequestPeriod = 1.0 / 30.0;
    if (isClient && isConnected && now - lastMoveRequestTime >= moveRequestPeriod) {
        recentViews.remember(viewBefore, RecentViews::Clock::now());
        requestMoveClient();
        lastMoveRequestTime = now;
    }
}

void ApplicationVortall::manageButton(GLFWwindow*, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_RELEASE || !world) {
        return;
    }
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    if (!world->computePick(static_cast<int>(cursorX), static_cast<int>(cursorY), origin, direction, up)) {
        return; // no ray through the cursor (no projection, or a view that cannot be inverted)
    }
    origin = origin + direction * 10.0f;
    Vector4D velocity = direction * bulletSpeed;
    velocity.w = 0.0f;
    if (isClient) {
        if (client) {
            requestSpawnBullet(origin, velocity, up);
        }
        return;
    }
    spawnBullet(origin, velocity, up);
}

bool ApplicationVortall::manageJoystickAxis() {
    int count = 0;
    const float* axes = joystick->getAxes(count);
    if (axes == nullptr || count == 0) {
        return false;
    }
    auto axis = [&](int i) { return i < count ? axes[i] : 0.0f; };
    if (axis(3) != 0.0f) {
        world->rotZ(static_cast<float>(static_cast<double>(axis(3)) * 0.1));
    }
    if (axis(1) != 0.0f) {
        world->rotX(static_cast<float>(-static_cast<double>(axis(1)) * 0.1));
    }
    if (axis(2) != 0.0f) {
        world->moveIn(-axis(2));
        checkChangePointOfView();
    }
    if (axis(0) != 0.0f) {
        world->rotY(static_cast<float>(static_cast<double>(axis(0)) * 0.1));
    }
    return true;
}

bool ApplicationVortall::manageJoystickButton() {
    int count = 0;
    const unsigned char* buttons = joystick->getButtons(count);
    if (buttons == nullptr || count == 0) {
        return false;
    }
    if (buttons[0] != GLFW_PRESS) {
        return true;
    }
    const int x = static_cast<int>(width * 0.5);
    const int y = static_cast<int>(height * 0.5);
    world->moveSelectionBeam(x, y);
    Triangle hit;
    // The asteroids are drawn by clones, so the picked object is matched against their
    // incarnations, whatever its class.
    IObject3D* picked = world->pickObject(x, y, hit);
    if (picked == nullptr) {
        return true;
    }
    const Vector4D centre = hit.getIsoBaryCenter();
    for (Enemy& enemy : enemies) {
        if (enemy.incarnation == picked) {
            enemy.blow(centre, joystickBlowStrength);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Network protocol, server side

void ApplicationVortall::updateRemote() {
    if (!isConnected || !server) {
        return;
    }
    Buffer state(bufferSize);
    updateRemoteSpheres(state);
    updateRemoteExplosions(state);
    updateRemoteBullets(state);
    updateRemotePosition(state);
    updateRemoteViewer(state);
    server->broadcastMessageNACK(state);
    serveRemoteRequests();
}

bool ApplicationVortall::updateRemoteSpheres(Buffer& b) {
    EntityState::writeAll(b, enemies);
    return true;
}

bool ApplicationVortall::updateRemoteExplosions(Buffer& b) {
    EntityState::writeAll(b, explosions);
    return true;
}

bool ApplicationVortall::updateRemoteBullets(Buffer& b) {
    EntityState::writeAll(b, bullets);
    return true;
}

bool ApplicationVortall::updateRemotePosition(Buffer& b) {
    Matrix4D camera;
    world->getView().invert(camera);
    EntityState::writeCamera(b, camera);
    return true;
}

bool ApplicationVortall::updateRemoteViewer(Buffer& b) {
    Matrix4D avatarView;
    avatar.getMatrixObject()->invert(avatarView);
    EntityState::writeCamera(b, avatarView);
    return true;
}

bool ApplicationVortall::serveRemoteRequests() {
    if (!server) {
        return true;
    }
    while (server->hasRequest()) {
        std::unique_ptr<Buffer> request(server->feedRequest());
        if (!request) {
            continue;
        }
        Log() << "Manager request - Buffer size: " << request->getSize()
              << "Buffer length: " << request->getLength();
        manageRequest(request.get());
    }
    return true;
}

void ApplicationVortall::manageRequest(Buffer* request) {
    short code = 0;
    if (!request->get(code)) {
        return;
    }
    if (code == REQUEST_SpawnBullet) {
        manageRequestSpawnBullet(request);
    } else if (code == REQUEST_MoveClient) {
        manageMoveClient(request);
    }
}

bool ApplicationVortall::manageRequestSpawnBullet(Buffer* request) {
    Vector4D origin;
    Vector4D velocity;
    Vector4D up;
    // A truncated request fires nothing rather than a bullet of stale values.
    if (!request->get(origin) || !request->get(velocity) || !request->get(up)) {
        return true;
    }
    if (!isSane(origin) || !isSane(velocity) || !isSane(up)) {
        Log(droppedRequestLines) << "[Warning] request with values out of range dropped";
        return true;
    }
    return spawnBullet(origin, velocity, up);
}

bool ApplicationVortall::manageMoveClient(Buffer* request) {
    Matrix4D camera;
    if (!request->get(camera)) {
        return true;
    }
    if (!isSane(camera)) {
        Log(droppedRequestLines) << "[Warning] request with values out of range dropped";
        return true;
    }
    return moveClient(camera);
}

bool ApplicationVortall::moveClient(const Matrix4D& camera) {
    *avatar.getMatrixObjectChange() = camera;
    avatar.changeMatrixObject();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Network protocol, client side

void ApplicationVortall::requestSpawnBullet(const Vector4D& origin, const Vector4D& velocity,
                                            const Vector4D& up) {
    if (!client) {
        return;
    }
    Buffer request(bufferSize);
    request.add(up);
    request.add(velocity);
    request.add(origin);
    request.add(REQUEST_SpawnBullet);
    client->writeServerACK(request);
}

void ApplicationVortall::requestMoveClient() {
    if (!client) {
        return;
    }
    Buffer request(bufferSize);
    Matrix4D camera;
    world->getView().invert(camera);
    recentViews.remember(world->getView(), RecentViews::Clock::now());
    request.add(camera);
    request.add(REQUEST_MoveClient);
    // Only the newest camera matters: a newer move request replaces an unacknowledged one.
    client->writeServerACK(request, REQUEST_MoveClient);
}

void ApplicationVortall::showRemoteUpdates() {
    if (!isConnected || !client) {
        return;
    }
    Buffer state(bufferSize);
    unsigned long long number = 0;
    if (!client->readLastServer(state, number)) {
        // Written every step while nothing comes: once a second is enough.
        Log(noUpdateLines) << "[Information] No update from server !";
        return;
    }
    if (connectionStatus) {
        connectionStatus->stateShown(ConnectionStatus::Clock::now());
    }
    Log() << "[Information] Server message Id: " << number;
    Log() << "Length of buffer after receiving: " << state.getLength();
    if (!showRemoteImpacts(state) || !showRemoteServer(state)) {
        return;
    }
    if (!showRemoteBullets(state) || !showRemoteExplosions(state)) {
        return;
    }
    showRemoteSpheres(state);
}

bool ApplicationVortall::showRemoteImpacts(Buffer& b) {
    Matrix4D view;
    if (!EntityState::readCamera(b, view)) {
        return false;
    }
    // A view that only echoes one of the client's own recent ones would take it back in time;
    // one the server changed (a hit, a blow) is taken.
    if (!recentViews.contains(view, RecentViews::Clock::now())) {
        world->setView(view);
        // Lighting, fog and culling are worked out from the eye, which goes with the view.
        world->updateCameraFromView();
    }
    return true;
}

bool ApplicationVortall::showRemoteServer(Buffer& b) {
    Matrix4D camera;
    if (!EntityState::readCamera(b, camera)) {
        return false;
    }
    *avatar.getMatrixObjectChange() = camera;
    avatar.changeMatrixObject();
    return true;
}

bool ApplicationVortall::showRemoteBullets(Buffer& b) {
    return EntityState::readAll(b, bullets);
}

bool ApplicationVortall::showRemoteExplosions(Buffer& b) {
    return EntityState::readAll(b, explosions);
}

bool ApplicationVortall::showRemoteSpheres(Buffer& b) {
    return EntityState::readAll(b, enemies);
}

} // namespace korvum
