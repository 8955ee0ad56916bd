// The game's controls (mouse, keys, joystick through its seam) and its role banner.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/World.h"
#include "game/ApplicationVortall.h"
#include "game/Joystick.h"
#include "geometry/Shape.h"
#include "geometry/TriangleTextured.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderProgramManager.h"
#include "rendering/TextFont.h"
#include "rendering/TextProvider.h"
#include "scene/Shape3D.h"
#include "tests/game/GameInstance.h"
#include "tests/game/UdpPeer.h"
#include "tests/support/LogCapture.h"

namespace korvum {
namespace {

using gametest::stepTime;

bool sameMatrix(const Matrix4D& a, const Matrix4D& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// A joystick that reports what the test sets.
class TestJoystick : public Joystick {
public:
    const float* getAxes(int& count) override {
        count = static_cast<int>(axes.size());
        return axes.empty() ? nullptr : axes.data();
    }
    const unsigned char* getButtons(int& count) override {
        count = static_cast<int>(buttons.size());
        return buttons.empty() ? nullptr : buttons.data();
    }
    std::vector<float> axes;
    std::vector<unsigned char> buttons;
};

// Counts the camera moves the game reports to the framework's hook.
class CountingGame : public ApplicationVortall {
public:
    void checkChangePointOfView() override { ++viewChanges; }
    int viewChanges = 0;
};

class Controls : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(gametest::startGame(game, ""));
        auto owned = std::make_unique<TestJoystick>();
        joystick = owned.get();
        game.setJoystick(std::move(owned));
    }

    Matrix4D view() const { return game.world->getView(); }

    CountingGame game;
    TestJoystick* joystick = nullptr;
};

TEST_F(Controls, WithoutAJoystickBothHooksReturnFalseAndNothingMoves) {
    CountingGame plain;
    ASSERT_TRUE(gametest::startGame(plain, ""));
    ASSERT_EQ(glfwJoystickPresent(GLFW_JOYSTICK_1), GLFW_FALSE) << "a build machine has no joystick";
    plain.updateWorld(stepTime);
    const Matrix4D before = plain.world->getView();
    std::vector<float> damage;
    for (const Enemy& e : plain.enemies) {
        damage.push_back(e.age);
    }
    EXPECT_FALSE(plain.manageJoystickAxis());
    EXPECT_FALSE(plain.manageJoystickButton());
    EXPECT_TRUE(sameMatrix(plain.world->getView(), before));
    EXPECT_EQ(plain.viewChanges, 0);
    for (std::size_t i = 0; i < damage.size(); ++i) {
        EXPECT_EQ(plain.enemies[i].age, damage[i]);
    }
    EXPECT_FALSE(game.manageJoystickAxis()) << "a joystick with no axes";
    EXPECT_FALSE(game.manageJoystickButton()) << "a joystick with no buttons";
}

// The axes act in the order 3, 1, 2, 0, each by its own camera operation.
TEST_F(Controls, TheAxesTurnAndMoveTheCameraInTheirOrder) {
    struct Case {
        std::vector<float> axes;
        int moves;
    };
    const Case cases[] = {
        {{0.3f, -0.2f, 0.5f, 0.7f}, 1},
        {{0.0f, 0.0f, -1.0f, 0.0f}, 1},
        {{1.0f, 0.0f, 0.0f, -0.25f}, 0},
        {{0.0f, 0.0f, 1e-6f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axes " << c.axes[0] << " " << c.axes[1] << " " << c.axes[2] << " " << c.axes[3]);
        Matrix4D start = Matrix4D::getI4();
        start.rotY(0.4f);
        start.setPosition(1.0f, 2.0f, 3.0f);
        game.world->setView(start);
        World expected;
        expected.setView(start);
        auto turn = [](float axis) { return static_cast<float>(static_cast<double>(axis) * 0.1); };
        if (c.axes[3] != 0.0f) {
            expected.rotZ(turn(c.axes[3]));
        }
        if (c.axes[1] != 0.0f) {
            expected.rotX(static_cast<float>(-static_cast<double>(c.axes[1]) * 0.1));
        }
        if (c.axes[2] != 0.0f) {
            expected.moveIn(-c.axes[2]);
        }
        if (c.axes[0] != 0.0f) {
            expected.rotY(turn(c.axes[0]));
        }
        joystick->axes = c.axes;
        game.viewChanges = 0;
        EXPECT_TRUE(game.manageJoystickAxis());
        EXPECT_TRUE(sameMatrix(view(), expected.getView()));
        EXPECT_FALSE(sameMatrix(view(), start)) << "even a tiny axis value moves the camera";
        EXPECT_EQ(game.viewChanges, c.moves);
    }
}

TEST_F(Controls, TheStepPollsTheAxesOnAClientToo) {
    CountingGame client;
    ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(gametest::freeUdpPort())));
    auto owned = std::make_unique<TestJoystick>();
    owned->axes = {0.5f, 0.0f, 0.0f, 0.0f};
    client.setJoystick(std::move(owned));
    World expected;
    expected.setView(client.world->getView());
    expected.rotY(static_cast<float>(0.5 * 0.1));
    client.updateWorld(stepTime);
    EXPECT_TRUE(sameMatrix(client.world->getView(), expected.getView()));
}

TEST_F(Controls, HoldingButtonZeroOnAnAsteroidKillsItInTheStepAfterTheFourthBlow) {
    game.updateWorld(stepTime);
    // Away from the origin, where the hidden bullets and explosions wait.
    Matrix4D aside = Matrix4D::getI4();
    aside.setPosition(-30.0f, 0.0f, 0.0f);
    game.world->setView(aside);
    Enemy& target = game.enemies[0];
    Matrix4D placed = Matrix4D::getI4();
    placed.enlarge(4.0f);
    // A little off the ray through the window's centre, which would meet the rock's pole
    // vertex exactly.
    placed.setPosition(31.3f, 0.7f, -60.0f);
    *target.getMatrixObjectChange() = placed;
    target.changeMatrixObject();
    target.speed.setNull();
    target.cineticMoment.setNull();
    target.maxAge = 1.0f;
    target.age = 0.0f;
    joystick->buttons = {GLFW_PRESS, GLFW_RELEASE};

    for (int step = 1; step <= 4; ++step) {
        game.updateWorld(stepTime);
        ASSERT_TRUE(target.isAlive) << "step " << step;
        EXPECT_NEAR(target.age, 0.3f * static_cast<float>(step), 1e-5f) << "one blow per step";
    }
    EXPECT_TRUE(game.world->beamVisible) << "the beam shows where the joystick aims";
    EXPECT_LT(target.getPosition().z, -60.0f) << "pushed away from the hit point";
    game.updateWorld(stepTime);
    EXPECT_FALSE(target.isAlive);

    // Released, the button does nothing more.
    joystick->buttons = {GLFW_RELEASE};
    game.updateWorld(stepTime);
    const float damage = game.enemies[0].age;
    EXPECT_TRUE(game.manageJoystickButton());
    EXPECT_EQ(game.enemies[0].age, damage);
}

TEST_F(Controls, ALeftReleaseFiresOneBulletThroughTheCursor) {
    game.cursorX = 100.7;
    game.cursorY = 400.2;
    Vector4D origin;
    Vector4D direction;
    Vector4D up;
    ASSERT_TRUE(game.world->computePick(100, 400, origin, direction, up));
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 0);
    EXPECT_FALSE(game.bullets[0].isAlive);
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    ASSERT_TRUE(game.bullets[0].isAlive);
    EXPECT_FALSE(game.bullets[1].isAlive);
    EXPECT_EQ(game.bullets[0].getPosition(), origin + direction * 10.0f);
    EXPECT_EQ(game.bullets[0].speed, direction * 200.0f);
    EXPECT_FLOAT_EQ(game.bullets[0].maxAge, 5.0f);

    // With every bullet in flight a click does nothing.
    for (int i = 1; i < 50; ++i) {
        game.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    }
    std::vector<Matrix4D> flying;
    for (const Bullet& b : game.bullets) {
        ASSERT_TRUE(b.isAlive);
        flying.push_back(*b.getMatrixObject());
    }
    game.cursorX = 10.0;
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    for (std::size_t i = 0; i < flying.size(); ++i) {
        EXPECT_TRUE(sameMatrix(*game.bullets[i].getMatrixObject(), flying[i]));
    }
}

TEST_F(Controls, WithoutAPickRayAClickFiresNothing) {
    game.world->setView(Matrix4D()); // all zero: cannot be inverted
    game.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    for (const Bullet& b : game.bullets) {
        EXPECT_FALSE(b.isAlive);
    }
}

// On a client every click and every key event sends exactly one request.
TEST(ClientControls, EveryClickAndKeyEventSendsOneRequest) {
    ASSERT_TRUE(GlContext::available());
    LogCapture log;
    gametest::UdpPeer server;
    ApplicationVortall client;
    ASSERT_TRUE(gametest::startGame(client, gametest::clientConfiguration(server.port())));
    std::vector<std::uint8_t> datagram;
    ASSERT_TRUE(server.receive(datagram)) << "connection message";

    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    client.manageButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    ASSERT_TRUE(server.receive(datagram));
    EXPECT_EQ(datagram.size(), 60u);
    EXPECT_EQ(gametest::shortAt(datagram, 48), 0) << "a spawn request";
    for (int action : {GLFW_PRESS, GLFW_REPEAT, GLFW_RELEASE}) {
        client.manageKey(nullptr, GLFW_KEY_Q, 0, action, 0);
        ASSERT_TRUE(server.receive(datagram));
        EXPECT_EQ(datagram.size(), 76u);
        EXPECT_EQ(gametest::shortAt(datagram, 64), 1) << "a move request";
    }
    EXPECT_FALSE(server.receive(datagram, 100)) << "nothing more";
    for (const Bullet& b : client.bullets) {
        EXPECT_FALSE(b.isAlive) << "a client does not fire by itself";
    }
}

// The banner as text quads: positions and map coordinates of its triangles, in order.
std::vector<float> quadsOf(const Shape3D& banner) {
    std::vector<float> values;
    for (const Triangle* t : banner.getShape()->getTriangles()) {
        const auto* textured = dynamic_cast<const TriangleTextured*>(t);
        for (int i = 0; i < 3; ++i) {
            values.push_back(t->getPoint(i)->x);
            values.push_back(t->getPoint(i)->y);
            if (textured != nullptr) {
                values.push_back(textured->getMapCoord(i)->x);
                values.push_back(textured->getMapCoord(i)->y);
            }
        }
    }
    return values;
}

// The quads the banner's settings make of text.
std::vector<float> quadsOf(const std::string& text) {
    TextFont font;
    font.setShaderProgram(
        static_cast<ShaderProgramBase*>(ShaderProgramManager::getInstance()->getProgram("Text")));
    font.setName("Arial");
    EXPECT_TRUE(font.importOFT(gametest::shippedData()));
    TextProvider provider;
    provider.lineLength = 10;
    provider.lineWidth = provider.baseSize * 10.0f;
    provider.wrapBetweenWords = true; // the banner's lines hold whole words
    provider.font = &font;
    std::unique_ptr<Shape3D> quads = provider.createQuadMessage(text);
    EXPECT_TRUE(quads);
    return quads ? quadsOf(*quads) : std::vector<float>();
}

// The world's elements that stand at (0, 2, -2).
std::vector<IObject3D*> bannersOf(const ApplicationVortall& game) {
    std::vector<IObject3D*> found;
    for (auto& [name, object] : game.world->elements) {
        if (object->getMatrixObject()->getPosition() == Vector4D(0.0f, 2.0f, -2.0f, 1.0f)) {
            found.push_back(object);
        }
    }
    return found;
}

TEST(Banner, TellsEachRoleWhenTheConfigurationAsksForIt) {
    ASSERT_TRUE(GlContext::available());
    struct Case {
        std::string role;
        std::string text;
    };
    const Case cases[] = {
        {"", "Application is not connected to a network !"},
        {gametest::serverConfiguration(gametest::freeUdpPort()), "Application behaves as server !"},
        {gametest::clientConfiguration(gametest::freeUdpPort()), "Application behaves as client !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        ApplicationVortall game;
        ASSERT_TRUE(gametest::startGame(game, c.role + "<Banner><Visible>1</Visible></Banner>"));
        const std::vector<IObject3D*> banners = bannersOf(game);
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0]->elementType, IObject3D::BLENDED);
        const auto* quads = dynamic_cast<const Shape3D*>(banners[0]);
        ASSERT_NE(quads, nullptr);
        EXPECT_EQ(quadsOf(*quads), quadsOf(c.text));
        EXPECT_EQ(log.count("creation message banner\n"), 1u);
    }
}

TEST(Banner, IsOffByDefault) {
    ASSERT_TRUE(GlContext::available());
    LogCapture log;
    ApplicationVortall game;
    ASSERT_TRUE(gametest::startGame(game, "<Banner></Banner>"));
    EXPECT_TRUE(bannersOf(game).empty());
    EXPECT_EQ(log.count("creation message banner"), 0u);
}

TEST(Banner, WithoutTheArialFontItFailsAndAddsNothing) {
    ASSERT_TRUE(GlContext::available());
    LogCapture log;
    ApplicationVortall game;
    ASSERT_TRUE(gametest::startGame(game, ""));
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("vortall-no-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    game.path = empty.string() + "/";
    const std::size_t elements = game.world->elements.size();
    EXPECT_FALSE(game.initTextBanner());
    EXPECT_EQ(log.count("[ERROR] Texture Arial ill formed !\n"), 1u);
    EXPECT_EQ(game.world->elements.size(), elements);
    std::filesystem::remove_all(empty);
}

} // namespace
} // namespace korvum
