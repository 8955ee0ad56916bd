// The game's simulation step with every entity alive: fifty asteroids, fifty bullets, twenty
// explosions and the blows between them, standalone and as a server that writes the state
// message and sends it to a client registered from the loopback. The game is started
// through its real start-up sequence on a real window (run under scripts/with-display).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "bench/game_bench_support.h"
#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"

namespace {

using Clock = std::chrono::steady_clock;
using korvum::ApplicationVortall;

constexpr float stepTime = 0.02f; // fifty steps a second

struct Session {
    std::unique_ptr<vortallbench::DataCopy> data;
    std::unique_ptr<ApplicationVortall> game;
    std::unique_ptr<korvum::Client> listener;
    std::mt19937 random{20261218u};
    bool serving = false;
};

Session* session = nullptr;

// A loopback client that registers with the game's server; its reading thread takes in
// every state message the server sends.
bool startServing(Session& s) {
    if (s.serving) {
        return true;
    }
    const int port = vortallbench::freeUdpPort();
    s.game->port = port;
    if (!s.game->initServer()) {
        return false;
    }
    s.listener = std::make_unique<korvum::Client>();
    s.listener->setBufferSize(static_cast<unsigned long long>(s.game->bufferSize));
    s.listener->setServerAddress("127.0.0.1");
    s.listener->setPort(port);
    if (!s.listener->initConnection() || !s.listener->initReadPoolLastServer()) {
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!s.game->server->getClient(0).isActive.load()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    s.serving = true;
    return true;
}

// Steps the game with fixed dt, keeping bullets and explosions alive between steps (refills
// are not timed). Counters: entities alive before a step, blows in use.
void runSteps(benchmark::State& state, bool asServer) {
    Session& s = *session;
    ApplicationVortall& game = *s.game;
    if (asServer && !startServing(s)) {
        state.SkipWithError("server or loopback client did not start");
        return;
    }
    game.isServer = asServer;
    double alive = 0;
    double blows = 0;
    for (auto _ : state) {
        alive += vortallbench::fillScene(game, s.random);
        for (const korvum::ForceBlow& blow : game.blowPool.items) {
            blows += blow.available ? 0 : 1;
        }
        const auto start = Clock::now();
        game.updateWorld(stepTime);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    game.isServer = false;
    const double n = static_cast<double>(state.iterations());
    state.counters["alive"] = alive / n;
    state.counters["blows"] = blows / n;
}

void BM_StepStandalone(benchmark::State& state) {
    runSteps(state, false);
}
BENCHMARK(BM_StepStandalone)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StepServer(benchmark::State& state) {
    runSteps(state, true);
}
BENCHMARK(BM_StepServer)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The server's part of the step alone: the state message written from the entities, as
// the game writes it.
void BM_StateMessageWrite(benchmark::State& state) {
    ApplicationVortall& game = *session->game;
    vortallbench::fillScene(game, session->random);
    korvum::Buffer message(static_cast<unsigned long long>(game.bufferSize));
    for (auto _ : state) {
        message.setLength(0);
        game.updateRemoteSpheres(message);
        game.updateRemoteExplosions(message);
        game.updateRemoteBullets(message);
        game.updateRemotePosition(message);
        game.updateRemoteViewer(message);
        benchmark::DoNotOptimize(message.getData());
    }
    state.counters["bytes"] = static_cast<double>(message.getLength());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(message.getLength()));
}
BENCHMARK(BM_StateMessageWrite)->Unit(benchmark::kMicrosecond);

// ... and sent (header added, one datagram) to the registered loopback client.
void BM_StateMessageBroadcast(benchmark::State& state) {
    Session& s = *session;
    if (!startServing(s)) {
        state.SkipWithError("server or loopback client did not start");
        return;
    }
    ApplicationVortall& game = *s.game;
    vortallbench::fillScene(game, s.random);
    korvum::Buffer message(static_cast<unsigned long long>(game.bufferSize));
    for (auto _ : state) {
        message.setLength(0);
        game.updateRemoteSpheres(message);
        game.updateRemoteExplosions(message);
        game.updateRemoteBullets(message);
        game.updateRemotePosition(message);
        game.updateRemoteViewer(message);
        benchmark::DoNotOptimize(game.server->broadcastMessageNACK(message));
    }
    state.counters["bytes"] = static_cast<double>(message.getLength());
}
BENCHMARK(BM_StateMessageBroadcast)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Once the game's log is open, std::cout writes into it: the report goes to the console.
    std::ostream console(std::cout.rdbuf());
    Session s;
    s.data = std::make_unique<vortallbench::DataCopy>(vortallbench::viewConfiguration(1280, 720));
    s.game = std::make_unique<ApplicationVortall>();
    if (!s.data->ready() || !vortallbench::startGame(*s.game, s.data->path())) {
        console << "the game did not start" << std::endl;
        return 1;
    }
    s.game->updateWorld(stepTime); // brings the asteroids to life
    session = &s;

    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    session = nullptr;
    {
        vortallbench::QuietOutput quiet; // the agents' closing lines
        s.listener.reset();
        s.game->releaseAll();
        s.game.reset();
    }
    std::cout.rdbuf(console.rdbuf());
    return 0;
}
