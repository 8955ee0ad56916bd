#pragma once

// A client written from the protocol alone, as it was first laid down, with nothing of the
// game's network library: one connection message (kind 1, number 0), then each request sent
// once (kind 0) and never again; it keeps the newest state message by number and notes the
// acknowledgements it gets. It sends nothing else, so a server sees it fall silent.
//
//     PlainClient client(serverPort);     // a socket of the loopback, its reading thread
//     client.connect();
//     unsigned long long n = client.requestSpawn();

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/UdpPeer.h"

namespace peers {

class PlainClient {
public:
    explicit PlainClient(int serverPort) : serverPort(serverPort) {
        thread = std::thread([this] { read(); });
    }
    ~PlainClient() {
        running = false;
        thread.join();
    }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;

    // The connection message: the text with its terminator and length, then the header.
    void connect() {
        const std::string text = "[Test message shall be removed] first connection message for testing !";
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        appendNumber(bytes, text.size());
        send(bytes, 1);
    }

    // A spawn request (up, velocity, origin, code 0) sent once; its number.
    unsigned long long requestSpawn() {
        std::vector<std::uint8_t> bytes;
        for (const float value :
             {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -200.0f, 0.0f, 0.0f, 0.0f, -10.0f, 1.0f}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
            }
        }
        bytes.push_back(0);
        bytes.push_back(0);
        return send(bytes, 0);
    }

    bool isAcknowledged(unsigned long long number) const {
        std::lock_guard<std::mutex> lock(mutex);
        return acknowledged.count(number) > 0;
    }
    std::size_t statesTaken() const { return states; }
    // The length of every state taken, header included, oldest first.
    std::vector<std::size_t> stateLengths() const {
        std::lock_guard<std::mutex> lock(mutex);
        return lengths;
    }

private:
    static void appendNumber(std::vector<std::uint8_t>& bytes, unsigned long long number) {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
        }
    }

    unsigned long long send(std::vector<std::uint8_t> bytes, short kind) {
        const unsigned long long number = nextNumber++;
        gametest::appendHeader(bytes, number, kind);
        socket.sendTo(serverPort, bytes);
        return number;
    }

    void read() {
        std::vector<std::uint8_t> datagram;
        while (running) {
            if (!socket.receive(datagram, 20) || datagram.size() < 10 ||
                socket.lastSenderPort() != serverPort) {
                continue;
            }
            const short kind = gametest::shortAt(datagram, datagram.size() - 2);
            const unsigned long long number = gametest::numberAt(datagram, datagram.size() - 10);
            std::lock_guard<std::mutex> lock(mutex);
            if (kind == 2) {
                acknowledged.insert(number);
            } else if (kind == 1 && number > lastState) {
                lastState = number;
                lengths.push_back(datagram.size());
                ++states;
            }
        }
    }

    int serverPort;
    gametest::UdpPeer socket;
    std::atomic<unsigned long long> nextNumber{0};
    std::atomic<bool> running{true};
    std::atomic<std::size_t> states{0};
    std::thread thread;
    mutable std::mutex mutex;
    unsigned long long lastState = 0;
    std::set<unsigned long long> acknowledged;
    std::vector<std::size_t> lengths;
};

} // namespace peers
