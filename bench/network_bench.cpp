#include "network/Buffer.h"
#include "network/Client.h"
#include "network/Server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>

using korvum::Buffer;
using korvum::Client;
using korvum::Server;

namespace {

constexpr int asteroidCount = 50;
constexpr int explosionCount = 20;
constexpr int bulletCount = 50;
constexpr unsigned long long gameBufferSize = 8082;

Matrix4D placement(float seed) {
    Matrix4D m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = seed + static_cast<float>(i);
    }
    return m;
}

// The game's state message with every entity alive: asteroids, explosions, bullets, the
// server's camera, the avatar's view and the header.
void writeStateMessage(Buffer& b, unsigned long long number) {
    for (int i = 0; i < asteroidCount; ++i) {
        b.add(placement(static_cast<float>(i)));
        b.add(true);
    }
    for (int i = 0; i < explosionCount; ++i) {
        b.add(placement(static_cast<float>(i)));
        b.add(0.5f);
        b.add(true);
    }
    for (int i = 0; i < bulletCount; ++i) {
        b.add(placement(static_cast<float>(i)));
        b.add(true);
    }
    b.add(placement(1.0f));
    b.add(placement(2.0f));
    b.add(number);
    b.add(static_cast<short>(1));
}

bool readStateMessage(Buffer& b, Matrix4D& m, float& age) {
    short kind;
    unsigned long long number;
    bool alive = false;
    bool ok = b.get(kind) && b.get(number) && b.get(m) && b.get(m);
    for (int i = bulletCount - 1; i >= 0; --i) {
        ok = ok && b.get(alive) && alive && b.get(m);
    }
    for (int i = explosionCount - 1; i >= 0; --i) {
        ok = ok && b.get(alive) && alive && b.get(age) && b.get(m);
    }
    for (int i = asteroidCount - 1; i >= 0; --i) {
        ok = ok && b.get(alive) && alive && b.get(m);
    }
    return ok && b.getLength() == 0;
}

void encodeFullStateMessage(benchmark::State& state) {
    Buffer b(gameBufferSize);
    unsigned long long number = 0;
    for (auto _ : state) {
        b.setLength(0);
        writeStateMessage(b, number++);
        benchmark::DoNotOptimize(b.getData());
    }
    if (b.getLength() != 8018) {
        state.SkipWithError("state message is not 8018 bytes");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 8018);
}
BENCHMARK(encodeFullStateMessage);

void decodeFullStateMessage(benchmark::State& state) {
    Buffer b(gameBufferSize);
    writeStateMessage(b, 1);
    const unsigned long long written = b.getLength();
    Matrix4D m;
    float age = 0;
    for (auto _ : state) {
        b.setLength(written);
        if (!readStateMessage(b, m, age)) {
            state.SkipWithError("state message did not read back");
            break;
        }
        benchmark::DoNotOptimize(m.m[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(decodeFullStateMessage);

// Takes the agents' log lines and signals each acknowledgement the client logs.
class AcknowledgementWatch : public std::streambuf {
public:
    // Waits for the count of acknowledgements to exceed seen; false after a second.
    bool waitBeyond(long seen) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(1), [&] { return acknowledgements > seen; });
    }
    long count() {
        std::lock_guard<std::mutex> lock(mutex);
        return acknowledgements;
    }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            char ch = traits_type::to_char_type(c);
            xsputn(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::streamsize i = 0; i < n; ++i) {
            if (s[i] != '\n') {
                line.push_back(s[i]);
                continue;
            }
            if (line.rfind("[Information] client got ACK for: ", 0) == 0) {
                ++acknowledgements;
                arrived.notify_all();
            }
            line.clear();
        }
        return n;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::string line;
    long acknowledgements = 0;
};

// A spawn request (three vectors and the request code) from a client agent to a server
// agent on loopback, until the client's reading thread has the acknowledgement.
void requestAcknowledgementRoundTrip(benchmark::State& state) {
    AcknowledgementWatch watch;
    std::streambuf* previous = std::cout.rdbuf(&watch);
    {
        Server server(1);
        server.setBufferSize(gameBufferSize);
        server.setPort(0);
        Client client;
        client.setBufferSize(gameBufferSize);
        client.setServerAddress("127.0.0.1");
        if (!server.initConnection() || !server.initReadPoolClients()) {
            state.SkipWithError("server did not start");
        } else {
            client.setPort(server.getSocket()->getLocalPort());
            if (!client.initConnection() || !client.initReadPoolLastServer()) {
                state.SkipWithError("client did not start");
            }
        }
        Buffer request(gameBufferSize);
        for (auto _ : state) {
            const long seen = watch.count();
            request.setLength(0);
            request.add(Vector4D(0, 1, 0, 0));
            request.add(Vector4D(0, 0, -40, 0));
            request.add(Vector4D(1, 2, 3, 1));
            request.add(static_cast<short>(0));
            client.writeServerACK(request);
            if (!watch.waitBeyond(seen)) {
                state.SkipWithError("no acknowledgement within a second");
                break;
            }
            delete server.feedRequest();
        }
        client.endConnection();
        server.endConnection();
    }
    std::cout.rdbuf(previous);
}
BENCHMARK(requestAcknowledgementRoundTrip)->UseRealTime();

} // namespace
