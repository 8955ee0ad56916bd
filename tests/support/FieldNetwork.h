#pragma once

// Two network namespaces joined by one link, made by the test and removed with the object: a
// server side and a client side, for tests that need what loopback cannot give (a second
// address, loss, delay, a partition). Made with iproute2 (ip netns, a veth pair), nftables
// (loss and partitions, in the client's namespace, so both directions are hit) and vde2 for
// delay (this kernel has no netem): a hub with a tap device in the server's namespace and a
// wirefilter in the client's that plugs the hub into a tap device there.
//
//     FieldNetwork net;                           // or FieldNetwork net(FieldNetwork::Delay{75, 5});
//     if (!net.isReady()) ... net.problem() says why (not root, a tool missing, ...)
//     ChildProcess game(net.inside(FieldNetwork::Side::client, {"Vortall"}));
//     net.setLoss(10);                            // 10 % of the UDP datagrams dropped each way
//     net.partition(); ... net.heal();
//
// Names carry the test's process id; namespaces a killed test left behind are removed by the
// next one. Addresses live inside the namespaces, so they are the same in every test.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

class FieldNetwork {
public:
    enum class Side { server, client };

    // One-way delay of the link, each way, with a uniform jitter.
    struct Delay {
        int milliseconds = 0;
        int jitterMilliseconds = 0;
    };

    static constexpr const char* serverAddress = "10.77.0.1";
    static constexpr const char* clientAddress = "10.77.0.2";
    static constexpr int prefixLength = 24;

    FieldNetwork() : FieldNetwork(std::nullopt) {}
    explicit FieldNetwork(Delay delay) : FieldNetwork(std::optional<Delay>(delay)) {}

    ~FieldNetwork() {
        // The link's helpers first, then the namespaces (processes still inside keep theirs alive
        // until they end; the names go now).
        wirefilter.reset();
        hub.reset();
        if (hubInput >= 0) {
            ::close(hubInput);
        }
        for (const std::string& name : namespaces) {
            run({"ip", "netns", "delete", name});
        }
    }

    FieldNetwork(const FieldNetwork&) = delete;
    FieldNetwork& operator=(const FieldNetwork&) = delete;

    bool isReady() const { return failure.empty(); }
    const std::string& problem() const { return failure; }

    const std::string& namespaceOf(Side side) const {
        return side == Side::server ? serverSpace : clientSpace;
    }
    const std::string& deviceOf(Side side) const {
        return side == Side::server ? serverDevice : clientDevice;
    }

    // The command, run inside the side's namespace.
    std::vector<std::string> inside(Side side, std::vector<std::string> command) const {
        command.insert(command.begin(), {"ip", "netns", "exec", namespaceOf(side)});
        return command;
    }
    // What to put before a command to run it inside the side's namespace.
    std::vector<std::string> launcher(Side side) const { return inside(side, {}); }

    // One more address on the side's device, in the same subnet.
    bool addAddress(Side side, const std::string& address) {
        return run({"ip", "-n", namespaceOf(side), "address", "add",
                    address + "/" + std::to_string(prefixLength), "dev", deviceOf(side)});
    }

    // Drops this share of the UDP datagrams in each direction (0 removes the loss).
    bool setLoss(int percent) {
        if (lossy &&
            !run({"ip", "netns", "exec", clientSpace, "nft", "delete", "table", "inet", "vortall_loss"})) {
            return false;
        }
        lossy = percent > 0;
        if (!lossy) {
            return true;
        }
        const std::string rule =
            "meta l4proto udp numgen random mod 100 < " + std::to_string(percent) + " drop";
        return nft("table inet vortall_loss {\n"
                   "  chain input { type filter hook input priority 0; policy accept; " +
                   rule +
                   "; }\n"
                   "  chain output { type filter hook output priority 0; policy accept; " +
                   rule + "; }\n}\n");
    }

    // Cuts the link both ways until heal().
    bool partition() {
        return nft("table inet vortall_partition {\n"
                   "  chain input { type filter hook input priority 0; policy drop; }\n"
                   "  chain output { type filter hook output priority 0; policy drop; }\n}\n");
    }
    bool heal() {
        return run(
            {"ip", "netns", "exec", clientSpace, "nft", "delete", "table", "inet", "vortall_partition"});
    }

    // Runs the work on a thread of its own that has entered the side's namespace: sockets it
    // makes belong to that namespace and stay there when used from other threads. False when
    // the namespace could not be entered (the work then does not run).
    bool runInside(Side side, const std::function<void()>& work) const {
        bool entered = false;
        std::thread thread([&] {
            const std::string file = "/run/netns/" + namespaceOf(side);
            const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            entered = handle >= 0 && ::setns(handle, CLONE_NEWNET) == 0;
            if (handle >= 0) {
                ::close(handle);
            }
            if (entered) {
                work();
            }
        });
        thread.join();
        return entered;
    }

private:
    explicit FieldNetwork(std::optional<Delay> delay) {
        static std::atomic<int> made{0};
        const std::string stem = "vf" + std::to_string(::getpid()) + "n" + std::to_string(made++);
        serverSpace = stem + "s";
        clientSpace = stem + "c";
        serverDevice = stem + "S";
        clientDevice = stem + "C";
        if (::geteuid() != 0) {
            failure =
                "network namespaces need root (the test runs as uid " + std::to_string(::geteuid()) + ")";
            return;
        }
        removeLeftovers();
        if (!makeSpace(serverSpace) || !makeSpace(clientSpace)) {
            failure = "cannot make network namespaces with 'ip netns add' (is iproute2 installed?)";
            return;
        }
        if (!(delay ? makeDelayedLink(*delay) : makeVethLink())) {
            return;
        }
        const bool configured = run({"ip", "-n", serverSpace, "address", "add",
                                     std::string(serverAddress) + "/24", "dev", serverDevice}) &&
                                run({"ip", "-n", clientSpace, "address", "add",
                                     std::string(clientAddress) + "/24", "dev", clientDevice}) &&
                                run({"ip", "-n", serverSpace, "link", "set", serverDevice, "up"}) &&
                                run({"ip", "-n", clientSpace, "link", "set", clientDevice, "up"});
        if (!configured) {
            failure = "cannot give the link its addresses";
        } else if (!run({"ip", "netns", "exec", clientSpace, "nft", "list", "ruleset"})) {
            failure = "nftables does not work in the namespace (is nftables installed?)";
        }
    }

    static bool run(const std::vector<std::string>& command) {
        return runCommand(command, {}, std::chrono::seconds(10)).status == 0;
    }

    bool nft(const std::string& rules) const {
        TemporaryDirectory directory("vortall_nft");
        const auto file = directory.write("rules.nft", rules);
        return run({"ip", "netns", "exec", clientSpace, "nft", "-f", file.string()});
    }

    bool makeSpace(const std::string& name) {
        if (!run({"ip", "netns", "add", name})) {
            return false;
        }
        namespaces.push_back(name);
        return run({"ip", "-n", name, "link", "set", "lo", "up"});
    }

    bool makeVethLink() {
        if (!run({"ip", "-n", serverSpace, "link", "add", serverDevice, "type", "veth", "peer", "name",
                  clientDevice, "netns", clientSpace})) {
            failure = "cannot make a veth pair between the namespaces";
            return false;
        }
        return true;
    }

    // A hub with the server's tap device; a wirefilter between the hub and the client's tap
    // device delays every frame both ways. Both end when their standard input closes.
    bool makeDelayedLink(const Delay& delay) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            failure = "no pipe";
            return false;
        }
        hubInput = pipeEnds[1];
        const std::string hubSocket = (hubDirectory.path() / "hub").string();
        ChildProcess::Options options;
        options.inputDescriptor = pipeEnds[0];
        options.outputFile = hubDirectory.path() / "hub.txt";
        hub = std::make_unique<ChildProcess>(
            inside(Side::server, {"vde_switch", "--hub", "--tap", serverDevice, "--sock", hubSocket}),
            options);
        if (!waitFor([&] { return hasDevice(serverSpace, serverDevice); })) {
            ::close(pipeEnds[0]);
            failure = "vde_switch made no tap device (is vde2 installed?)";
            return false;
        }
        const std::string delayText =
            std::to_string(delay.milliseconds) +
            (delay.jitterMilliseconds > 0 ? "+" + std::to_string(delay.jitterMilliseconds) : "");
        options.outputFile = hubDirectory.path() / "wirefilter.txt";
        wirefilter = std::make_unique<ChildProcess>(
            inside(Side::client, {"wirefilter", "-v", hubSocket + ":tap://" + clientDevice, "-d", delayText}),
            options);
        ::close(pipeEnds[0]);
        if (!waitFor([&] { return hasDevice(clientSpace, clientDevice); })) {
            failure = "wirefilter made no tap device (is vde2 installed?)";
            return false;
        }
        return true;
    }

    static bool hasDevice(const std::string& space, const std::string& device) {
        const std::string listed =
            runCommand({"ip", "-n", space, "-o", "link"}, {}, std::chrono::seconds(10)).output;
        return listed.find(": " + device + ":") != std::string::npos;
    }

    static bool waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Namespaces named after a test process that no longer runs.
    static void removeLeftovers() {
        std::istringstream listed(runCommand({"ip", "netns", "list"}, {}, std::chrono::seconds(10)).output);
        for (std::string line; std::getline(listed, line);) {
            const std::string name = line.substr(0, line.find(' '));
            if (name.size() < 4 || name.compare(0, 2, "vf") != 0) {
                continue;
            }
            std::size_t digits = 2;
            while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
                ++digits;
            }
            if (digits == 2) {
                continue;
            }
            const pid_t owner = static_cast<pid_t>(std::stol(name.substr(2, digits - 2)));
            if (::kill(owner, 0) != 0 && errno == ESRCH) {
                run({"ip", "netns", "delete", name});
            }
        }
    }

    std::string serverSpace;
    std::string clientSpace;
    std::string serverDevice;
    std::string clientDevice;
    std::vector<std::string> namespaces;
    TemporaryDirectory hubDirectory{"vortall_hub"};
    int hubInput = -1;
    std::unique_ptr<ChildProcess> hub;
    std::unique_ptr<ChildProcess> wirefilter;
    bool lossy = false;
    std::string failure;
};
