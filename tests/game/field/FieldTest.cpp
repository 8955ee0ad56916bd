// The real game between two network namespaces: a server answering from the address its
// client sent to, requests that get through a lossy link, a partition that heals, a forged
// state number, restarts of either side, and a flood of hostile datagrams that the server's
// log shrugs off.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "tests/game/field/FieldGame.h"
#include "tests/game/peers/PlainServer.h"
#include "tests/support/ForgedUdp.h"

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
    EXPECT_TRUE(clientGame.waitForLogLine("[Information] client got ACK for: ", 10s))
        << clientGame.describe();
}

// A tenth of the datagrams is lost each way.
TEST_F(FieldGame, AtTenPercentLossAHundredClicksFireAtLeastNinetyNineBulletsAndNoneTwice) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    ASSERT_TRUE(net->setLoss(10));
    ASSERT_TRUE(clientWindow->pointAt(clickX, clickY));
    // Far enough apart that a free bullet is always there (each flies at most five seconds).
    ASSERT_TRUE(clientWindow->clickRepeatedly(100, 150ms));
    const std::size_t handled = settledCount([&] { return spawnsHandled(); }, 3s, 30s);
    std::cout << "[ measured ] spawn requests handled at 10 % loss each way: " << handled << " of 100"
              << std::endl;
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
    EXPECT_TRUE(waitForStates(statesBefore + 10, 5s)) << describeBoth();
    const std::size_t spawnsBefore = spawnsHandled();
    ASSERT_TRUE(clientWindow->clickAt(clickX, clickY));
    EXPECT_EQ(settledCount([&] { return spawnsHandled(); }, 2s, 10s), spawnsBefore + 1) << describeBoth();
}

// The numbers of the states the client showed, in its first log.
std::vector<unsigned long long> shownNumbers(const GameInstallation& client) {
    std::vector<unsigned long long> numbers;
    for (const std::string& line : client.logLinesStartingWith(serverMessageId)) {
        numbers.push_back(std::stoull(line.substr(std::string(serverMessageId).size())));
    }
    return numbers;
}

// The server is killed after ten seconds and started again: its new states start from 0, far
// below the last number the client showed, and the client shows them all the same.
TEST_F(FieldGame, ARestartedServerIsShownAgain) {
    ASSERT_TRUE(waitForStates(25, 30s)) << describeBoth();
    std::this_thread::sleep_for(10s);
    server->kill(SIGKILL);
    EXPECT_EQ(server->wait(10s), -1);
    const unsigned long long before = shownNumbers(clientGame).back();
    server = serverGame.start(display, net->launcher(Side::server));
    ASSERT_TRUE(
        waitUntil([&] { return countInSecondLog(serverGame, "[Success] world initialized") == 1; }, 60s))
        << serverGame.describe();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<unsigned long long> numbers = shownNumbers(clientGame);
            return numbers.back() < before;
        },
        5s))
        << "last number before the restart " << before << "\n"
        << clientGame.describe();
    std::cout << "[ measured ] a restarted server shown after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms" << std::endl;
}

// The client is killed and started again, from a new port, while the server still holds the
// old one in its only place: the newcomer gets the place once the old one is silent long enough.
TEST_F(FieldGame, ARestartedClientPlaysAgain) {
    ASSERT_TRUE(waitForStates(10, 30s)) << describeBoth();
    client->kill(SIGKILL);
    EXPECT_EQ(client->wait(10s), -1);
    const auto restarted = std::chrono::steady_clock::now();
    client = clientGame.start(display, net->launcher(Side::client));
    EXPECT_TRUE(waitUntil([&] { return countInSecondLog(clientGame, serverMessageId) >= 10; }, 60s))
        << serverGame.describe();
    std::cout << "[ measured ] a restarted client, its own start included, shows ten states after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       restarted)
                     .count()
              << " ms" << std::endl;
}

// One state datagram numbered 2^64-1 with the server's address and port as its source, sent
// from a raw socket in the client's namespace: the client shows it, and then its real server's
// states again, although their numbers are far lower.
TEST_F(FieldGame, AForgedHugeStateNumberFreezesTheClientForAMomentOnly) {
    ASSERT_TRUE(waitForStates(25, 30s)) << describeBoth();
    const std::string registered =
        std::string("[Information] client: ") + FieldNetwork::clientAddress + " Port: ";
    const std::vector<std::string> lines = serverGame.logLinesStartingWith(registered);
    ASSERT_FALSE(lines.empty()) << serverGame.describe();
    const int clientPort = std::stoi(lines.front().substr(registered.size()));

    std::unique_ptr<ForgedUdp> forger;
    ASSERT_TRUE(net->runInside(Side::client, [&] { forger = std::make_unique<ForgedUdp>(); }));
    ASSERT_TRUE(forger->isOpen());
    constexpr unsigned long long huge = ~0ull;
    ASSERT_TRUE(forger->send(FieldNetwork::serverAddress, gamePort, FieldNetwork::clientAddress, clientPort,
                             peers::PlainServer::emptyState(huge)));
    ASSERT_TRUE(waitUntil([&] { return shownNumbers(clientGame).back() == huge; }, 5s))
        << clientGame.describe();
    const auto forged = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::vector<unsigned long long> numbers = shownNumbers(clientGame);
            return numbers.size() >= 2 && numbers.back() < huge && numbers[numbers.size() - 2] < huge;
        },
        5s))
        << clientGame.describe();
    std::cout << "[ measured ] the client shows its server's states again after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       forged)
                     .count()
              << " ms" << std::endl;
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
    std::cout << "[ measured ] server log growth during the flood: " << grown << " bytes" << std::endl;
    EXPECT_LT(grown, 200u * 1024u) << "bytes the flood added to the server's log";
    // The server still serves its own client.
    const std::size_t statesBefore = clientGame.countLogLines(serverMessageId);
    EXPECT_TRUE(waitForStates(statesBefore + 10, 5s)) << describeBoth();
    ASSERT_TRUE(server->isRunning());
}

} // namespace
} // namespace field
