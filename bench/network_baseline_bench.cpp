// Floors for the network layer's figures (network_bench), on the same machine in the same
// run: the loopback round trip of two bare UDP sockets with an echoing thread, and a plain
// copy of a full state message.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t stateMessageBytes = 8018;
// A spawn request: three vectors, the request code and the agents' header.
constexpr std::size_t requestBytes = 3 * 16 + 2 + 10;
constexpr std::size_t acknowledgementBytes = 10;

int boundLoopbackSocket(sockaddr_in& address) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    return s;
}

// A request sent from one socket, answered by a thread blocked on the other with a short
// acknowledgement, received back by the sender.
void BM_RawUdpRoundTrip(benchmark::State& state) {
    sockaddr_in serverAddress{};
    sockaddr_in clientAddress{};
    const int server = boundLoopbackSocket(serverAddress);
    const int client = boundLoopbackSocket(clientAddress);
    std::atomic<bool> running{true};
    std::thread echo([&] {
        std::array<char, 9000> in{};
        std::array<char, acknowledgementBytes> acknowledgement{};
        while (running.load()) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n =
                ::recvfrom(server, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0 || !running.load()) {
                break;
            }
            ::sendto(server, acknowledgement.data(), acknowledgement.size(), 0,
                     reinterpret_cast<sockaddr*>(&from), length);
        }
    });
    std::array<char, requestBytes> request{};
    std::array<char, 64> reply{};
    for (auto _ : state) {
        ::sendto(client, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&serverAddress),
                 sizeof serverAddress);
        if (::recv(client, reply.data(), reply.size(), 0) <= 0) {
            state.SkipWithError("no reply");
            break;
        }
    }
    running = false;
    ::sendto(client, request.data(), 1, 0, reinterpret_cast<sockaddr*>(&serverAddress), sizeof serverAddress);
    echo.join();
    ::close(server);
    ::close(client);
}
BENCHMARK(BM_RawUdpRoundTrip)->UseRealTime();

void BM_CopyStateMessage(benchmark::State& state) {
    std::vector<char> from(stateMessageBytes, 1);
    std::vector<char> to(stateMessageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), stateMessageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stateMessageBytes));
}
BENCHMARK(BM_CopyStateMessage);

} // namespace
