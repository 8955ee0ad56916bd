// The real game between two network namespaces: a server answering from the address its
// client sent to, requests that get through a lossy link, a partition that heals, and a flood
// of hostile datagrams that the server's log shrugs off.
#include <cstring>
#include <filesystem>
#include <random>

#include "tests/game/field/FieldGame.h"

namespace field {
namespace {

constexpr int clickX = 320;
constexpr int clickY = 60;

// The server has a second address on its link, and the client is given that one: the server
// must answer from it, or the client takes its states and acknowledgements for a stranger's.
class FieldGameAtSecondAddress : public FieldGame {
protected:
    FieldGameAtSecondAddress() {
        extraServerAddress = "10.77.0.5";
        clientTarget = extraServerAddress;
    }
};

TEST_F(FieldGameAtSecondAddress, TheClientGetsItsStatesAndItsShotFires) {
    ASSERT_TRUE(waitForStates(25, 30s)) << describeBoth();
    ASSERT_TRUE(clientWindow->clickAt(clickX, clickY));
    EXPECT_TRUE(serverGame.waitForLogLine(spawnHandled, 10s)) << serverGame.describe();
    EXPECT_TRUE(clientGame.waitForLogLine("[Information] client got ACK for: ", 10s)) << clientGame.describe();
}

// A tenth of the datagrams is lost each way.
TEST_F(FieldGame, AtTenPercentLossAHundredClicksFireAtLeastNinetyNineBulletsAndNoneTwice) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    ASSERT_TRUE(net->setLoss(10));
    ASSERT_TRUE(clientWindow->pointAt(clickX, clickY));
    // Far enough apart that a free bullet is always there (each flies at most five seconds).
    ASSERT_TRUE(clientWindow->clickRepeatedly(100, 150ms));
    const std::size_t handled = settledCount([&] { return spawnsHandled(); }, 3s, 30s);
    EXPECT_GE(handled, 99u) << "spawn requests handled by the server";
    EXPECT_LE(handled, 100u) << "a request handled twice fires two bullets";
}

// Nothing gets through for five seconds, then everything does again.
TEST_F(FieldGame, AfterAFiveSecondPartitionHealsTheClientShowsStatesAndFiresAgain) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    ASSERT_TRUE(net->partition());
    std::this_thread::sleep_for(5s);
    const std::size_t statesBefore = clientGame.countLogLines(serverMessageId);
    ASSERT_TRUE(net->heal());
    EXPECT_TRUE(waitForStates(statesBefore + 25, 3s)) << describeBoth();
    const std::size_t spawnsBefore = spawnsHandled();
    ASSERT_TRUE(clientWindow->clickAt(clickX, clickY));
    EXPECT_EQ(settledCount([&] { return spawnsHandled(); }, 2s, 10s), spawnsBefore + 1) << describeBoth();
}

// A stranger in the client's namespace sends twenty thousand datagrams: random bytes, and
// messages in the protocol's own form of every kind (states, requests, acknowledgements).
TEST_F(FieldGame, AFloodOfTwentyThousandHostileDatagramsGrowsTheServersLogByLessThan200KB) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    const std::vector<std::filesystem::path> logs = serverGame.logFiles();
    ASSERT_EQ(logs.size(), 1u);
    std::this_thread::sleep_for(1s);
    const auto sizeBefore = std::filesystem::file_size(logs.front());

    FieldSocket stranger(*net, Side::client);
    ASSERT_TRUE(stranger.isOpen());
    std::mt19937 random(20000);
    std::uniform_int_distribution<int> byte(0, 255);
    int sent = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t length = i % 4 == 0 ? 5 : i % 4 == 1 ? 60 : i % 4 == 2 ? 76 : 300;
        std::vector<std::uint8_t> bytes(length);
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        if (length >= 10) {
            // A header of kind 0, 1 or 2 at the end, with a growing number.
            const unsigned long long number = static_cast<unsigned long long>(i);
            std::memcpy(&bytes[length - 10], &number, 8);
            bytes[length - 2] = static_cast<std::uint8_t>(i % 3);
            bytes[length - 1] = 0;
        }
        sent += stranger.sendTo(FieldNetwork::serverAddress, gamePort, bytes) ? 1 : 0;
        if (i % 200 == 0) {
            std::this_thread::sleep_for(2ms);
        }
    }
    EXPECT_EQ(sent, 20000);
    std::this_thread::sleep_for(2s);
    const auto grown = std::filesystem::file_size(logs.front()) - sizeBefore;
    EXPECT_LT(grown, 200u * 1024u) << "bytes the flood added to the server's log";
    // The server still serves its own client.
    const std::size_t statesBefore = clientGame.countLogLines(serverMessageId);
    EXPECT_TRUE(waitForStates(statesBefore + 25, 5s)) << describeBoth();
    ASSERT_TRUE(server->isRunning());
}

} // namespace
} // namespace field
