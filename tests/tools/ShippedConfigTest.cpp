// The shipped configurations: the standalone one and the server and client examples, read
// with the engine's own parser, and the example directories complete.
#include "definition/Module.h"
#include "definition/Parser.h"
#include "definition/TextFile.h"
#include "definition/Token.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

using namespace korvum;

namespace {

namespace fs = std::filesystem;

const fs::path data = fs::path(VORTALL_SOURCE_DIR) / "data";

// The parsed file, or null when it is missing or does not parse.
std::unique_ptr<Module> parsed(const fs::path& file) {
    std::string text;
    if (!TextFile::read(file.string(), text)) {
        return nullptr;
    }
    CoutCapture quiet;
    Parser parser;
    if (!parser.parse(text)) {
        return nullptr;
    }
    return parser.detachModule();
}

int32_t viewValue(Module& root, const std::string& name) {
    root.startAttributes();
    Token* view = root.getNextAttribute("View");
    int32_t value = -1;
    if (view != nullptr) {
        view->startAttributes();
        view->getNextAttributeValueInt(name, value);
    }
    return value;
}

bool has(Module& root, const std::string& name) {
    root.startAttributes();
    return root.getNextAttribute(name) != nullptr;
}

TEST(ShippedConfigTest, StandaloneHasAViewAndNoNetworkRole) {
    std::unique_ptr<Module> root = parsed(data / "config.def");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(viewValue(*root, "Width"), 1280);
    EXPECT_EQ(viewValue(*root, "Height"), 720);
    EXPECT_EQ(viewValue(*root, "End"), 300);
    EXPECT_FALSE(has(*root, "server"));
    EXPECT_FALSE(has(*root, "isServer"));
    // No diagnostics switched on by accident.
    for (const char* verbose : {"Picking", "Shaders", "Models", "Memory"}) {
        EXPECT_FALSE(has(*root, verbose)) << verbose;
    }
}

TEST(ShippedConfigTest, ServerAndClientExamplesMeetOnOnePort) {
    std::unique_ptr<Module> server = parsed(data / "examples/server/config.def");
    std::unique_ptr<Module> client = parsed(data / "examples/client/config.def");
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);

    server->startAttributes();
    Token* isServer = server->getNextAttribute("isServer");
    ASSERT_NE(isServer, nullptr);
    EXPECT_FALSE(has(*server, "server"));
    int32_t serverPort = 0;
    isServer->startAttributes();
    ASSERT_TRUE(isServer->getNextAttributeValueInt("port", serverPort));

    client->startAttributes();
    Token* remote = client->getNextAttribute("server");
    ASSERT_NE(remote, nullptr);
    std::string address;
    remote->startAttributes();
    ASSERT_TRUE(remote->getNextAttributeValueString("address", address));
    EXPECT_EQ(address, "127.0.0.1");
    int32_t clientPort = 0;
    remote->startAttributes();
    ASSERT_TRUE(remote->getNextAttributeValueInt("port", clientPort));
    EXPECT_EQ(clientPort, serverPort);
}

TEST(ShippedConfigTest, ExampleDirectoriesHoldTheWholeGame) {
    for (const char* role : {"server", "client"}) {
        SCOPED_TRACE(role);
        const fs::path directory = data / "examples" / role;
        std::unique_ptr<Module> pathDefinition = parsed(directory / "bin" / "path.def");
        ASSERT_NE(pathDefinition, nullptr);
        std::string relative;
        pathDefinition->startAttributes();
        ASSERT_TRUE(pathDefinition->getNextAttributeValueString("Relative", relative));
        EXPECT_TRUE(fs::equivalent(directory / "bin" / relative, directory));

        for (const char* file :
             {"models.txt", "asteroid.obj", "asteroid.mtl", "asteroid2.obj", "asteroid2.mtl", "spaceship.obj",
              "spaceship.mtl", "Arial.oft", "Arial.png"}) {
            EXPECT_TRUE(fs::is_regular_file(directory / file)) << file;
        }
        EXPECT_TRUE(fs::is_regular_file(directory / "Shaders" / "shaderWood.gdef"));
    }
}

} // namespace
