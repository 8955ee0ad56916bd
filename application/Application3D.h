#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <streambuf>
#include <string>

#include "definition/Module.h"
#include "foundation/Object.h"
#include "foundation/Vector4D.h"
#include "geometry/Triangle.h"

struct GLFWwindow;

namespace korvum {

class World;
class ModelManager;
class IObject3D;
class Token;
class LogBuffer;

// Base of every program built on the engine: owns the window, the world, the configuration
// and the log; runs the fixed initialisation sequence, the main loop and the teardown.
// Every step is virtual so that a derived application can replace it.
class Application3D : public Object {
    KORVUM_CLASS_NAME(Application3D)

    Application3D();
    ~Application3D() override;

    // Initialisation sequence; the first failing step makes it return false.
    virtual bool init();
    virtual bool initLog();
    virtual bool initWindow();
    virtual bool initGraphicObject();
    virtual bool initShaderProgram();
    virtual bool initOpenGLVariables();
    virtual bool initEvents();
    virtual bool initConfig();
    virtual bool initTextures();
    virtual bool initModels();
    virtual bool initView();
    virtual bool initWorld();
    // The start-up steps from the shader programs to the world (initShaderProgram,
    // initOpenGLVariables, initView, initTextures, initModels, initWorld), each reported as
    // init() does; false at the first that fails. On a current context with the entry points
    // loaded (HiddenWindow), this starts an application without a visible window or a log.
    bool initScene();

    // Main loop: draws every pass, updates the world at most updateFrequency times a second.
    virtual bool loop();
    virtual bool updateView();
    virtual bool updatePointOfView();
    virtual bool updateWorld();
    virtual bool updateWorld(float elapsedSeconds);

    virtual bool endLog();
    virtual bool releaseAll();
    // Called after a key has moved the camera.
    virtual void checkChangePointOfView();

    // Runs init; a failure terminates GLFW and ends the process with status 1.
    virtual bool setup();
    // Runs the loop and the teardown, then ends the process (status 0, or 1 on a failure).
    [[noreturn]] virtual void run();

    // Input handlers, called by ApplicationManager3D from inside glfwPollEvents.
    virtual void manageKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    virtual void manageCursorPos(GLFWwindow* w, double x, double y);
    virtual void manageButton(GLFWwindow* w, int button, int action, int mods);
    virtual void manageScroll(GLFWwindow* w, double xOffset, double yOffset);

    // Resolves the data directory from "path.def" or the executable's directory.
    virtual bool initPath();
    // Puts the camera at the world origin, keeping its orientation.
    virtual void moveAtSpawnPoint();

    // Reads directory + "path.def"; true and result set when it names a data directory.
    bool findPathDefinition(const std::string& directory, std::string& result);
    void setPath(std::string& p);

    void setSceneParameters(int width, int height, float viewStart, float viewEnd);
    void setCulling(bool enabled);

    // Turns the key events counted during the last world step into the camera step:
    // activity = updateRate * keyEventCount; resets keyEventCount.
    void adaptMoveSpeed(float updateRate);

    // Full file name of the running executable; empty if unknown.
    static std::string getExecutableName();
    // Where the log goes when the data directory cannot hold it: $XDG_STATE_HOME/<name>/, or
    // else ~/.local/state/<name>/, the name in lower case; empty without either variable.
    static std::string logStateDirectory(const std::string& name);
    // "<name>_YYYY_MM_DD_hh-mm-ss" for the given local time.
    static std::string makeLogBaseName(const std::string& name, const std::tm& localTime);

    std::unique_ptr<World> world;
    std::string version;
    std::string author;
    std::string applicationName = "DefaultName";
    std::string path;
    std::unique_ptr<std::ofstream> logFile;
    // Sits between the redirected standard output and logFile (declared after it: goes first).
    std::unique_ptr<LogBuffer> logBuffer;
    std::unique_ptr<Module> configuration;
    GLFWwindow* window = nullptr;
    int32_t width = 1900;
    int32_t height = 1080;
    float viewEnd = 300.0f;
    float viewStart = 0.5f;
    double cursorX = 0.0;
    double cursorY = 0.0;
    float selectionRotationStep = 0.15f;
    float moveSpeed = 0.2f;
    float updateFrequency = 10.0f;
    float lastUpdateTime = 0.0f;
    ModelManager* modelManager = nullptr;
    bool loadModelList = true;
    bool pickingVerbose = false;
    IObject3D* pickedObject = nullptr;
    Triangle pickedTriangle;
    int32_t keyEventCount = 0;
    Vector4D lightDirection{3.0f, -1.0f, -1.0f, 1.0f};
    Vector4D phong{0.2f, 0.8f, 0.8f, 2.0f};
    Vector4D backgroundColor{0.5f, 0.5f, 0.6f, 1.0f};
    // Window placement asked for by the program itself (the game's command line), applied by
    // initWindow over the monitor's size and the configuration's: a size of 0 is not asked for.
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    bool positionRequested = false;
    int32_t requestedX = 0;
    int32_t requestedY = 0;

    // Lookups in "config.def": `element` is a top-level element, `child` one of its children;
    // the first element of a name counts. A missing configuration, element or child, or a
    // value that does not convert, gives null, false or the fallback.
    // The top-level element, its lookup cursor at its first child.
    Token* findConfigurationSection(const std::string& element) const;
    Token* findConfiguration(const std::string& element, const std::string& child) const;
    bool hasConfiguration(const std::string& element, const std::string& child) const;
    // True when read; value is left alone otherwise.
    bool readConfigurationInt(const std::string& element, const std::string& child, int32_t& value) const;
    int32_t configurationInt(const std::string& element, const std::string& child, int32_t fallback) const;
    float configurationFloat(const std::string& element, const std::string& child, float fallback) const;
    std::string configurationString(const std::string& element, const std::string& child,
                                    const std::string& fallback) const;

private:
    // Applies the View child "Width" or "Height" to side with its changed line; false (after
    // the line and an error) for a size outside 1..16384. Absent or not a number: ignored.
    bool readWindowSide(const std::string& child, int32_t& side) const;
    // Creates the log file under a name no other start has taken; empty name on failure.
    std::string createLogFile(const std::string& baseName);
    void restoreStandardOutput();

    std::streambuf* consoleBuffer = nullptr;
};

} // namespace korvum
