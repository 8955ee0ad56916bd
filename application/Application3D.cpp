#include "application/Application3D.h"
#include "application/LogBuffer.h"
#include "foundation/Log.h"

#include <GLFW/glfw3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>

#include "application/ApplicationManager3D.h"
#include "application/World.h"
#include "definition/Parser.h"
#include "definition/TextFile.h"
#include "definition/Token.h"
#include "foundation/FactoryManager.h"
#include "foundation/Log.h"
#include "foundation/Matrix4D.h"
#include "foundation/Platform.h"
#include "rendering/EntryPoints.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextureManager.h"
#include "scene/IObject3D.h"
#include "scene/ModelManager.h"

namespace korvum {

namespace {

// The programs every application needs, in the order they are requested.
constexpr const char* standardPrograms[] = {"Wood",      "Soil",  "Hull", "Explosion",
                                            "Selection", "Laser", "Leaf"};

// Further log names tried when "<base>.log" is taken: "<base>_1.log" ... "<base>_999.log".
constexpr int logNameAttempts = 1000;

// Largest window side accepted from the configuration.
constexpr int32_t largestWindowSize = 16384;

bool isUsableWindowSize(int32_t size) {
    return size >= 1 && size <= largestWindowSize;
}

// Reads a definition file; an empty text counts as missing.
bool readDefinitionText(const std::string& fileName, std::string& text) {
    return TextFile::read(fileName, text) && !text.empty();
}

// One start-up step with the lines init() writes when it fails and when it succeeds (none
// when null).
struct StartStep {
    bool (Application3D::*run)();
    const char* failure;
    const char* success;
};

// After GLFW: the window, the entry points and the events.
constexpr StartStep windowSteps[] = {
    {&Application3D::initWindow, "[ERROR] Unable to initialize Windows", nullptr},
    {&Application3D::initGraphicObject,
     "[ERROR] unable to set GraphicObject context and init OpenGL functions",
     "[Success] OpenGL functions initiated"},
    {&Application3D::initEvents, "[ERROR] unable to set events", "[Success] events set"},
};

constexpr StartStep sceneSteps[] = {
    {&Application3D::initShaderProgram, "[ERROR] unable to establish shader program",
     "[Success] shader program established"},
    {&Application3D::initOpenGLVariables, "[ERROR] unable to set openGL variables",
     "[Success] openGL variables set"},
    {&Application3D::initView, "[ERROR] unable to init view", "[Success] view initiated"},
    {&Application3D::initTextures, "[ERROR] unable to init texture manager",
     "[Success] texture manager ready"},
    {&Application3D::initModels, "[ERROR] unable to init Model manager", "[Success] model retrieved"},
    {&Application3D::initWorld, "[ERROR] unable to initialize world", "[Success] world initialized"},
};

// Runs the steps in order; false at the first that fails.
bool runSteps(Application3D& application, std::span<const StartStep> steps) {
    for (const StartStep& step : steps) {
        if (!(application.*step.run)()) {
            Log() << step.failure;
            return false;
        }
        if (step.success != nullptr) {
            Log() << step.success;
        }
    }
    return true;
}

} // namespace

Application3D::Application3D() = default;

Application3D::~Application3D() {
    FactoryManager::endService();
    restoreStandardOutput();
}

// ---------------------------------------------------------------------------------------------
// Initialisation sequence

bool Application3D::init() {
    if (!world) {
        world = std::make_unique<World>();
    }
    if (!initPath()) {
        Log() << "[ERROR] Unable to initialize paths";
        return false;
    }
    if (!initLog()) {
        Log() << "[ERROR] log not available";
        return false;
    }
    Log() << "[Information] Author: " << author;
    Log() << "[Information] Application: " << applicationName;
    Log() << "[Information] Version: " << version;
    if (initConfig()) {
        Log() << "[Success] configuration retrieved";
    } else {
        Log() << "[Warning] configuration not found, default values applied";
    }
    if (glfwInit() != GLFW_TRUE) {
        Log() << "[ERROR] Unable to initialize GLFW";
        return false;
    }
    Log() << "[Success] GLFW initialized";
    if (!runSteps(*this, windowSteps) || !initScene()) {
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(backgroundColor.x, backgroundColor.y, backgroundColor.z, 0.0f);
    return true;
}

bool Application3D::initScene() {
    return runSteps(*this, sceneSteps);
}

bool Application3D::initWindow() {
    int screenWidth = 0;
    int screenHeight = 0;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            screenWidth = mode->width;
            screenHeight = mode->height;
        }
    }
    Log() << "[information] screen size, width: " << screenWidth << " / height: " << screenHeight;
    if (screenWidth > 0) {
        width = screenWidth;
    }
    if (screenHeight > 0) {
        height = screenHeight;
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // Both sides are reported before a size no window can have fails the start.
    const bool widthUsable = readWindowSide("Width", width);
    const bool heightUsable = readWindowSide("Height", height);
    if (!widthUsable || !heightUsable) {
        return false;
    }
    if (requestedWidth > 0 && requestedHeight > 0) {
        width = requestedWidth;
        height = requestedHeight;
        Log() << "[Information] window size requested: " << width << "x" << height;
    }
    // A window placed by the program is shown only once it stands where it was asked to.
    glfwWindowHint(GLFW_VISIBLE, positionRequested ? GLFW_FALSE : GLFW_TRUE);
    window = glfwCreateWindow(width, height, applicationName.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        return false;
    }
    if (positionRequested) {
        glfwSetWindowPos(window, requestedX, requestedY);
        glfwShowWindow(window);
        Log() << "[Information] window position requested: " << requestedX << "," << requestedY;
    }
    Log() << "[Success] Window created";
    glfwMakeContextCurrent(window);
    return true;
}

bool Application3D::initGraphicObject() {
    return EntryPoints::load();
}

bool Application3D::initShaderProgram() {
    bool sourceVerbose = false;
    if (hasConfiguration("Shaders", "SourceVerbose")) {
        Log() << "[Information] shader source is now verbose";
        sourceVerbose = true;
    }
    world->setFogColor(backgroundColor);
    world->setFogStart(static_cast<float>(static_cast<double>(viewEnd) * 0.7));
    world->setFogEnd(viewEnd);
    world->initializeShaderProgramManager();
    ShaderProgramManager* manager = ShaderProgramManager::getInstance();
    manager->verbose = sourceVerbose;
    for (const char* name : standardPrograms) {
        if (manager->getProgram(name) == nullptr) {
            return false;
        }
    }
    return true;
}

bool Application3D::initOpenGLVariables() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    setCulling(true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool Application3D::initEvents() {
    ApplicationManager3D::getInstance()->syndicateWindow(window, this);
    if (hasConfiguration("Picking", "Verbose")) {
        pickingVerbose = true;
        Log() << "[Information] Picking is now verbose";
    }
    return true;
}

bool Application3D::initView() {
    int32_t value = 0;
    if (readConfigurationInt("View", "Start", value)) {
        viewStart = static_cast<float>(value);
        Log() << "[Information] Start base for view changed:" << value;
    }
    if (readConfigurationInt("View", "End", value)) {
        viewEnd = static_cast<float>(value);
        Log() << "[Information] End base for view changed:" << value;
    }
    if (!(viewStart > 0.0f && viewStart < viewEnd)) {
        Log() << "[Warning] View Start must be positive and below End: nothing lies between " << viewStart
              << " and " << viewEnd << " to be seen";
    }
    world->setProjection(0.7853982f, width, height, viewStart, viewEnd);
    world->setView(Matrix4D::getI4());
    lightDirection.normalize3D();
    world->setMainLight(lightDirection);
    world->setPhong(phong);
    world->setup();
    return true;
}

bool Application3D::initTextures() {
    TextureManager::getInstance()->setPath(path);
    return true;
}

bool Application3D::initModels() {
    bool modelVerbose = false;
    if (hasConfiguration("Models", "Verbose")) {
        Log() << "[Information] Model Manager is now verbose";
        modelVerbose = true;
    }
    modelManager = ModelManager::getInstance();
    modelManager->verbose = modelVerbose;
    modelManager->path = path;
    if (loadModelList) {
        return modelManager->loadModels("models.txt");
    }
    return true;
}

bool Application3D::initWorld() {
    return true;
}

// ---------------------------------------------------------------------------------------------
// Main loop

bool Application3D::loop() {
    lastUpdateTime = static_cast<float>(glfwGetTime());
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
        updateView();
        glfwSwapBuffers(window);
        glfwPollEvents();
        const float elapsed = static_cast<float>(glfwGetTime() - lastUpdateTime);
        const float rate = 1.0f / elapsed;
        if (rate < updateFrequency) {
            updateWorld(elapsed);
            lastUpdateTime = static_cast<float>(glfwGetTime());
            adaptMoveSpeed(rate);
        }
    }
    return true;
}

void Application3D::adaptMoveSpeed(float updateRate) {
    const float activity = updateRate * static_cast<float>(keyEventCount);
    keyEventCount = 0;
    if (activity == 0.0f) {
        moveSpeed = 0.2f;
    } else if (activity > 0.0f && activity <= 30.0f) {
        moveSpeed = 1.0f;
    } else if (activity > 30.0f && activity <= 70.0f) {
        moveSpeed = 5.0f;
    }
}

bool Application3D::updateView() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    updatePointOfView();
    world->draw();
    return true;
}

bool Application3D::updatePointOfView() {
    world->update();
    return true;
}

bool Application3D::updateWorld() {
    return true;
}

bool Application3D::updateWorld(float) {
    updateWorld();
    return true;
}

void Application3D::checkChangePointOfView() {}

// ---------------------------------------------------------------------------------------------
// Start, run and teardown

bool Application3D::setup() {
    if (!init()) {
        glfwTerminate();
        std::exit(EXIT_FAILURE);
    }
    return true;
}

void Application3D::run() {
    world->rotX(1.0f);
    world->moveIn(0.1f);
    bool ended = loop();
    if (ended) {
        ended = releaseAll();
    }
    glfwTerminate();
    std::exit(ended ? EXIT_SUCCESS : EXIT_FAILURE);
}

bool Application3D::releaseAll() {
    const bool memoryVerbose = hasConfiguration("Memory", "Verbose");

    Log() << "[information] launch of delete world";
    if (world) {
        world->verbose = memoryVerbose;
        world.reset();
    }
    Log() << "[information] end of delete world";

    Log() << "[information] start of model manager clean up";
    if (modelManager != nullptr) {
        modelManager->verbose = memoryVerbose;
        modelManager->cleanUp();
    }
    Log() << "[information] end of model manager clean up";

    configuration.reset();
    if (memoryVerbose) {
        Object::dumpSizeInstances();
        Object::dumpInstances();
    }
    glfwTerminate();
    window = nullptr;
    if (!endLog()) {
        Log() << "[ERROR] unable to close log file";
        return false;
    }
    return true;
}

void Application3D::setSceneParameters(int newWidth, int newHeight, float newViewStart, float newViewEnd) {
    width = newWidth;
    height = newHeight;
    viewStart = newViewStart;
    viewEnd = newViewEnd;
}

void Application3D::setCulling(bool enabled) {
    if (enabled) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// ---------------------------------------------------------------------------------------------
// Input

void Application3D::manageKey(GLFWwindow* w, int key, int, int, int) {
    ++keyEventCount;
    bool moved = false;
    switch (key) {
    case GLFW_KEY_ESCAPE:
        if (GLFWwindow* target = w != nullptr ? w : window) {
            glfwSetWindowShouldClose(target, GLFW_TRUE);
        }
        break;
    case GLFW_KEY_Z:
    case GLFW_KEY_S:
        if (world) {
            world->moveIn(key == GLFW_KEY_Z ? moveSpeed : -moveSpeed);
            moved = true;
            checkChangePointOfView();
        }
        break;
    case GLFW_KEY_O:
        if (world) {
            moveAtSpawnPoint();
            checkChangePointOfView();
        }
        break;
    case GLFW_KEY_P:
        if (modelManager != nullptr) {
            modelManager->modelNext();
        }
        break;
    case GLFW_KEY_M:
        if (modelManager != nullptr) {
            modelManager->modelPrevious();
        }
        break;
    case GLFW_KEY_RIGHT:
    case GLFW_KEY_LEFT:
    case GLFW_KEY_DOWN:
    case GLFW_KEY_UP:
        if (world) {
            if (key == GLFW_KEY_RIGHT) {
                world->rotY(0.1f);
            } else if (key == GLFW_KEY_LEFT) {
                world->rotY(-0.1f);
            } else if (key == GLFW_KEY_DOWN) {
                world->rotX(-0.1f);
            } else {
                world->rotX(0.1f);
            }
            moved = true;
        }
        break;
    case GLFW_KEY_PAGE_UP:
        if (world) {
            world->rotSelection(selectionRotationStep);
        }
        break;
    case GLFW_KEY_PAGE_DOWN:
        if (world) {
            world->rotSelection(-selectionRotationStep);
        }
        break;
    case GLFW_KEY_DELETE:
        if (world) {
            world->deleteSelection();
        }
        break;
    case GLFW_KEY_KP_SUBTRACT:
        if (world) {
            world->subtractSelection();
        }
        break;
    case GLFW_KEY_KP_ADD:
        if (world) {
            world->addSelection();
        }
        break;
    default:
        break;
    }
    const Vector4D position = moved ? world->getPosition() : Vector4D(0.0f, 0.0f, 0.0f, 0.0f);
    Log() << "[information] Position in world: " << position;
}

void Application3D::manageCursorPos(GLFWwindow*, double x, double y) {
    cursorX = x;
    cursorY = y;
    if (world) {
        world->moveSelectionBeam(static_cast<int>(x), static_cast<int>(y));
    }
}

void Application3D::manageButton(GLFWwindow*, int button, int action, int) {
    if (!world) {
        return;
    }
    const bool worldVerbose = world->verbose;
    world->verbose = pickingVerbose;
    const int x = static_cast<int>(cursorX);
    const int y = static_cast<int>(cursorY);
    if (action == GLFW_RELEASE) {
        Log() << "Released";
        if (button == GLFW_MOUSE_BUTTON_RIGHT) {
            Triangle hit;
            if (IObject3D* found = world->pickObject(x, y, hit)) {
                Log() << "[information] Release right: Object found in Picking";
                found->dump();
            }
        } else if (IObject3D* found = world->pickObject(x, y)) {
            Log() << "[information] Release Left: Object found in Picking";
            found->dump();
        }
    } else if (action == GLFW_PRESS) {
        Log() << "Pressed";
        if (button == GLFW_MOUSE_BUTTON_RIGHT) {
            Triangle hit;
            if (IObject3D* found = world->pickObject(x, y, hit)) {
                pickedTriangle = hit;
                pickedObject = found;
                found->dump();
            }
        }
    }
    world->verbose = worldVerbose;
}

void Application3D::manageScroll(GLFWwindow*, double, double) {}

void Application3D::moveAtSpawnPoint() {
    Matrix4D spawn = world->getView();
    spawn.setPosition(0.0f, 0.0f, 0.0f);
    world->setView(spawn);
}

// ---------------------------------------------------------------------------------------------
// Paths

std::string Application3D::getExecutableName() {
    return Platform::executablePath();
}

bool Application3D::initPath() {
    if (!path.empty()) {
        setPath(path);
        return true;
    }
    const std::string executable = getExecutableName();
    Log() << "[information] Executable Path: " << executable;
    const std::size_t separator = executable.find_last_of('/');
    std::string directory =
        separator == std::string::npos ? std::string() : executable.substr(0, separator + 1);

    std::string result;
    if (findPathDefinition(directory, result)) {
        setPath(result);
    } else if (findPathDefinition(directory + "../", result)) {
        setPath(result);
    } else {
        setPath(directory);
    }
    Log() << "[information] Path directory: " << path;
    Log() << "[information] Please note that shaders are to be in subdirectory 'Shaders'";
    Log() << "[information] .log file record all information for debugging";
    return true;
}

bool Application3D::findPathDefinition(const std::string& directory, std::string& result) {
    std::string text;
    if (!readDefinitionText(directory + "path.def", text)) {
        return false;
    }
    Parser parser;
    parser.parse(text);
    Module* root = parser.getModule();
    if (root == nullptr) {
        return false;
    }
    std::optional<std::string> found = root->findString("Relative");
    if (found) {
        found = directory + *found;
    } else {
        found = root->findString("Absolute");
    }
    if (!found) {
        return false;
    }
    result = *found;
    // Data file names are the directory followed by a relative name.
    if (!result.empty() && result.back() != '/') {
        result += '/';
    }
    return true;
}

void Application3D::setPath(std::string& p) {
    path = p;
    if (world) {
        world->setPath(path);
    }
    ModelManager::getInstance()->path = path;
}

// ---------------------------------------------------------------------------------------------
// Configuration

bool Application3D::initConfig() {
    std::string text;
    if (!readDefinitionText(path + "config.def", text)) {
        return false;
    }
    Parser parser;
    if (!parser.parse(text)) {
        Log() << "[Warning] configuration ill-formed or cut short, only what was read before the fault "
                 "applies: "
              << path << "config.def";
    }
    configuration = parser.detachModule();
    if (configuration) {
        configuration->dump();
    }
    return true;
}

Token* Application3D::findConfigurationSection(const std::string& element) const {
    Token* section = configuration ? configuration->find(element) : nullptr;
    if (section != nullptr) {
        section->startAttributes();
    }
    return section;
}

Token* Application3D::findConfiguration(const std::string& element, const std::string& child) const {
    const Token* section = findConfigurationSection(element);
    return section == nullptr ? nullptr : section->find(child);
}

bool Application3D::hasConfiguration(const std::string& element, const std::string& child) const {
    return findConfiguration(element, child) != nullptr;
}

bool Application3D::readConfigurationInt(const std::string& element, const std::string& child,
                                         int32_t& value) const {
    const Token* section = findConfigurationSection(element);
    const std::optional<int32_t> found = section == nullptr ? std::nullopt : section->findInt(child);
    if (found) {
        value = *found;
    }
    return found.has_value();
}

int32_t Application3D::configurationInt(const std::string& element, const std::string& child,
                                        int32_t fallback) const {
    readConfigurationInt(element, child, fallback);
    return fallback;
}

float Application3D::configurationFloat(const std::string& element, const std::string& child,
                                        float fallback) const {
    const Token* section = findConfigurationSection(element);
    return section == nullptr ? fallback : section->readFloat(child, fallback);
}

std::string Application3D::configurationString(const std::string& element, const std::string& child,
                                               const std::string& fallback) const {
    const Token* section = findConfigurationSection(element);
    return section == nullptr ? fallback : section->readString(child, fallback);
}

bool Application3D::readWindowSide(const std::string& child, int32_t& side) const {
    const Token* section = findConfigurationSection("View");
    if (section == nullptr) {
        return true;
    }
    // The integer reading stops at an exponent ("1e30" reads 1): the number as a whole must
    // lie in range too.
    const std::optional<int32_t> integer = section->findInt(child);
    const std::optional<double> number = section->findDouble(child);
    if (!integer && !number) {
        return true;
    }
    const bool numberInRange = number && *number >= 1.0 && *number < largestWindowSize + 1.0;
    if (integer && isUsableWindowSize(*integer) && numberInRange) {
        side = *integer;
        Log() << "[Information] " << child << " for view changed:" << side;
        return true;
    }
    if (number && !numberInRange) {
        Log() << "[Information] " << child << " for view changed:" << *number;
    } else {
        Log() << "[Information] " << child << " for view changed:" << integer.value_or(0);
    }
    Log() << "[ERROR] View " << child << " must lie within 1.." << largestWindowSize;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Log

std::string Application3D::makeLogBaseName(const std::string& name, const std::tm& localTime) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "_%Y_%m_%d_%H-%M-%S", &localTime);
    return name + stamp;
}

std::string Application3D::createLogFile(const std::string& baseName) {
    // Claim the name atomically, so that two starts within the same second (a server and a
    // client sharing one data directory) never truncate each other's log.
    for (int attempt = 0; attempt < logNameAttempts; ++attempt) {
        const std::string candidate =
            attempt == 0 ? baseName + ".log" : baseName + "_" + std::to_string(attempt) + ".log";
        const Platform::Creation creation = Platform::createExclusive(candidate);
        if (creation == Platform::Creation::Created) {
            return candidate;
        }
        if (creation == Platform::Creation::Failed) {
            break;
        }
    }
    return std::string();
}

bool Application3D::initLog() {
    if (logBuffer) {
        // The standard output still writes into the open log: end it before its file goes.
        endLog();
    }
    const std::tm localTime = Platform::localTime(std::time(nullptr));
    std::string baseName = path + makeLogBaseName(applicationName, localTime);
    std::string fileName = createLogFile(baseName);
    std::error_code error;
    if (fileName.empty() && std::filesystem::is_directory(path, error)) {
        // An installed game's data directory is not the player's to write: the log goes to
        // the player's state directory instead.
        const std::string state = logStateDirectory(applicationName);
        if (!state.empty() && (std::filesystem::create_directories(state, error) || !error)) {
            const std::string stateBase = state + makeLogBaseName(applicationName, localTime);
            const std::string stateFile = createLogFile(stateBase);
            if (!stateFile.empty()) {
                std::printf("[information] data directory %s is not writable: the log goes to %s\n",
                            path.c_str(), state.c_str());
                baseName = stateBase;
                fileName = stateFile;
            }
        }
    }

    std::printf("[information] log is now directed to file %s\n",
                fileName.empty() ? (baseName + ".log").c_str() : fileName.c_str());
    std::fflush(stdout);
    logFile = std::make_unique<std::ofstream>();
    if (!fileName.empty()) {
        logFile->open(fileName, std::ios::out | std::ios::trunc);
    }
    if (logFile->is_open()) {
        logBuffer = std::make_unique<LogBuffer>(logFile->rdbuf());
        std::streambuf* previous = std::cout.rdbuf(logBuffer.get());
        if (consoleBuffer == nullptr) {
            consoleBuffer = previous;
        }
        Log() << "[information] Start logging events on 'out' flow stream";
    }
    return true;
}

std::string Application3D::logStateDirectory(const std::string& name) {
    std::string folder = name;
    for (char& c : folder) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/" + folder + "/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/" + folder + "/";
    }
    return std::string();
}

bool Application3D::endLog() {
    if (!logFile) {
        return false;
    }
    Log() << "[information] End logging events";
    // Give the console back first: the stream must not keep writing into a closed file.
    restoreStandardOutput();
    logBuffer.reset();
    logFile->close();
    return true;
}

void Application3D::restoreStandardOutput() {
    if (consoleBuffer != nullptr) {
        std::cout.rdbuf(consoleBuffer);
        consoleBuffer = nullptr;
    }
}

} // namespace korvum
