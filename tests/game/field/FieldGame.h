#pragma once

// A server and a client of the real game, each in its own network namespace on one link, on
// one private display: the server at 10.77.0.1 (and at any address added to it), the client
// at 10.77.0.2. A derived fixture sets the link's delay, the server's extra address and the
// address the client is given before SetUp runs.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/support/FieldNetwork.h"

namespace field {

using endtoend::GameInstallation;
using endtoend::GameWindow;
using endtoend::startsWith;
using endtoend::waitUntil;
using Side = FieldNetwork::Side;
using namespace std::chrono_literals;

constexpr int gamePort = 4100;
constexpr const char* serverMessageId = "[Information] Server message Id: ";
constexpr const char* spawnHandled = "Manager request - Buffer size: 8082Buffer length: 50";

// Continuous integration runs as root and must not pass by skipping these tests.
inline bool namespacesRequired() {
    const char* required = std::getenv("VORTALL_REQUIRE_NETNS");
    return required != nullptr && std::string(required) == "1";
}

// A UDP socket made inside one namespace, sending anything to an address of the link.
class FieldSocket {
public:
    FieldSocket(const FieldNetwork& net, Side side) {
        net.runInside(side, [&] {
            handle = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int size = 4 << 20;
            ::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        });
    }
    ~FieldSocket() {
        if (handle >= 0) {
            ::close(handle);
        }
    }
    FieldSocket(const FieldSocket&) = delete;
    FieldSocket& operator=(const FieldSocket&) = delete;

    bool isOpen() const { return handle >= 0; }

    bool sendTo(const std::string& address, int port, const std::vector<std::uint8_t>& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        return ::sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                        sizeof to) == static_cast<ssize_t>(bytes.size());
    }

private:
    int handle = -1;
};

class FieldGame : public ::testing::Test {
protected:
    void SetUp() override {
        net = delay ? std::make_unique<FieldNetwork>(*delay) : std::make_unique<FieldNetwork>();
        if (!net->isReady()) {
            if (namespacesRequired()) {
                FAIL() << "network namespaces are required here (VORTALL_REQUIRE_NETNS=1): "
                       << net->problem();
            }
            GTEST_SKIP() << "no network namespaces, so no field test: " << net->problem();
        }
        ASSERT_TRUE(display.isReady());
        if (!extraServerAddress.empty()) {
            ASSERT_TRUE(net->addAddress(Side::server, extraServerAddress));
        }
        serverGame.configure(endtoend::smallView(60) + "<isServer>\n  <port>" + std::to_string(gamePort) +
                             "</port>\n</isServer>\n");
        clientGame.configure(endtoend::smallView() + "<server>\n  <address>" + clientTarget +
                             "</address>\n  <port>" + std::to_string(gamePort) + "</port>\n</server>\n");
        server = serverGame.start(display, net->launcher(Side::server));
        ASSERT_TRUE(serverGame.waitForLogLine("[Success] world initialized")) << serverGame.describe();
        client = clientGame.start(display, net->launcher(Side::client));
        ASSERT_TRUE(clientGame.waitForLogLine("[Success] world initialized")) << clientGame.describe();
        serverWindow = GameWindow::find(display, server->pid());
        clientWindow = GameWindow::find(display, client->pid());
        ASSERT_TRUE(serverWindow.has_value() && clientWindow.has_value());
        ASSERT_TRUE(clientWindow->moveTo(0, 0));
        ASSERT_TRUE(serverWindow->moveTo(700, 0));
    }

    bool waitForStates(std::size_t count, std::chrono::milliseconds timeout) const {
        return clientGame.waitForLogLine(serverMessageId, timeout, count);
    }

    // Waits until the count stops growing for a while (or the time is up) and returns it.
    static std::size_t settledCount(const std::function<std::size_t()>& count,
                                    std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t last = count();
        auto lastChange = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline &&
               std::chrono::steady_clock::now() - lastChange < quiet) {
            std::this_thread::sleep_for(100ms);
            const std::size_t now = count();
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            }
        }
        return last;
    }

    // Lines of a game's second log, which it writes once started again; none before it exists.
    static std::size_t countInSecondLog(const GameInstallation& game, const std::string& prefix) {
        const std::vector<std::filesystem::path> logs = game.logFiles();
        std::size_t count = 0;
        if (logs.size() >= 2) {
            for (const std::string& line : endtoend::linesOf(endtoend::readFile(logs[1]))) {
                count += startsWith(line, prefix) ? 1 : 0;
            }
        }
        return count;
    }

    std::size_t spawnsHandled() const { return serverGame.countLogLines(spawnHandled); }

    std::string describeBoth() const {
        return "server:\n" + serverGame.describe() + "\nclient:\n" + clientGame.describe();
    }

    // Set by a derived fixture's constructor.
    std::optional<FieldNetwork::Delay> delay;
    std::string extraServerAddress;
    std::string clientTarget = FieldNetwork::serverAddress;

    std::unique_ptr<FieldNetwork> net;
    XvfbDisplay display;
    GameInstallation serverGame{"field_server"};
    GameInstallation clientGame{"field_client"};
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> client;
    std::optional<GameWindow> serverWindow;
    std::optional<GameWindow> clientWindow;
};

} // namespace field
