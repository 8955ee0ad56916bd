#pragma once

// A server written from the protocol alone, as it was first laid down, with nothing of the
// game's network library: it registers the first client it hears from, acknowledges every
// request (kind 0) at once and keeps its payload, only notes the other kinds, sends one state
// message every 20 ms once asked to, numbered from 0, and never resends, times out or drops
// anyone. The state describes an empty world: every entity dead, both cameras the identity.
//
//     PlainServer server;                 // bound to a port of the loopback
//     server.start();                     // reads, registers, acknowledges
//     server.setSending(true);            // states to the registered client

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/game/UdpPeer.h"

namespace peers {

class PlainServer {
public:
    struct Request {
        unsigned long long number = 0;
        std::vector<std::uint8_t> payload; // without the header
    };

    static constexpr int entities = 50 + 20 + 50;

    PlainServer() = default;
    ~PlainServer() {
        running = false;
        if (thread.joinable()) {
            thread.join();
        }
    }
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    int port() const { return socket.port(); }

    void start() {
        running = true;
        thread = std::thread([this] { serve(); });
    }
    void setSending(bool on) { sending = on; }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    bool hasClient() const { return clientPort != 0; }

    // A state message of an empty world: 120 dead entities, two identity matrices, the header.
    static std::vector<std::uint8_t> emptyState(unsigned long long number) {
        std::vector<std::uint8_t> bytes(entities, 0);
        for (int matrix = 0; matrix < 2; ++matrix) {
            for (int i = 0; i < 16; ++i) {
                const float value = i % 5 == 0 ? 1.0f : 0.0f;
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                for (int b = 0; b < 4; ++b) {
                    bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
                }
            }
        }
        gametest::appendHeader(bytes, number, 1);
        return bytes;
    }

private:
    void serve() {
        using Clock = std::chrono::steady_clock;
        auto nextState = Clock::now();
        unsigned long long nextNumber = 0;
        std::vector<std::uint8_t> datagram;
        while (running) {
            if (socket.receive(datagram, 5)) {
                take(datagram);
            }
            if (sending && clientPort != 0 && Clock::now() >= nextState) {
                socket.sendTo(clientPort, emptyState(nextNumber++));
                nextState += std::chrono::milliseconds(20);
            } else if (!sending) {
                nextState = Clock::now();
            }
        }
    }

    void take(const std::vector<std::uint8_t>& datagram) {
        if (datagram.size() < 10) {
            return;
        }
        if (clientPort == 0) {
            clientPort = socket.lastSenderPort();
        } else if (socket.lastSenderPort() != clientPort) {
            return; // the table of one is full
        }
        const short kind = gametest::shortAt(datagram, datagram.size() - 2);
        const unsigned long long number = gametest::numberAt(datagram, datagram.size() - 10);
        if (kind != 0) {
            return;
        }
        std::vector<std::uint8_t> acknowledgement;
        gametest::appendHeader(acknowledgement, number, 2);
        socket.sendTo(clientPort, acknowledgement);
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back({number, std::vector<std::uint8_t>(datagram.begin(), datagram.end() - 10)});
    }

    gametest::UdpPeer socket;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> sending{false};
    std::atomic<int> clientPort{0};
    mutable std::mutex mutex;
    std::vector<Request> received;
};

} // namespace peers
