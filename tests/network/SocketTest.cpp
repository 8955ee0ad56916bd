#include "network/Socket.h"
#include "network/Buffer.h"
#include "network/ClientStub.h"
#include "network/NetworkAgent.h"
#include "network/NetworkManager.h"
#include "tests/support/LogCapture.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>

using korvum::Buffer;
using korvum::ClientStub;
using korvum::NetworkAgent;
using korvum::NetworkManager;
using korvum::Socket;
using korvum::SocketAddress;

namespace {

// A bound server socket on an ephemeral port and a client socket aimed at it.
struct SocketPair {
    SocketPair() {
        server.port = 0;
        bound = server.openConnections();
        client.host = "127.0.0.1";
        client.port = server.getLocalPort();
        resolved = client.connectTo();
    }
    Socket server;
    Socket client;
    bool bound = false;
    bool resolved = false;
};

Buffer filled(unsigned long long count) {
    Buffer b(count);
    for (unsigned long long i = 0; i < count; ++i) {
        b.add(static_cast<bool>(i % 2));
    }
    return b;
}

TEST(NetworkManager, ServiceStartsAndEndsOnce) {
    NetworkManager* manager = NetworkManager::getInstance();
    EXPECT_EQ(manager, NetworkManager::getInstance());
    EXPECT_TRUE(manager->init());
    EXPECT_TRUE(manager->endService());
    EXPECT_STREQ(manager->getInstanceClassName(), "Object");
}

TEST(Socket, UnknownHostIsReported) {
    LogCapture log;
    Socket s;
    s.host = "no-such-host.invalid";
    EXPECT_FALSE(s.connectTo());
    EXPECT_NE(log.text().find("Unknown hostno-such-host.invalid\n"), std::string::npos);
}

TEST(Socket, DottedAddressResolvesToItself) {
    Socket s;
    s.host = "127.0.0.1";
    s.port = 4321;
    ASSERT_TRUE(s.connectTo());
    EXPECT_EQ(s.getAddress().port, 4321);
    EXPECT_EQ(s.getAddress().host, INADDR_LOOPBACK);
    EXPECT_EQ(s.getAddress().hostText(), "127.0.0.1");
}

TEST(SocketAddress, HostTextIsDotted) {
    struct Case {
        std::uint32_t host;
        const char* text;
    };
    for (const Case& c : {Case{0, "0.0.0.0"}, Case{SocketAddress::loopbackHost, "127.0.0.1"},
                          Case{0x0a4d0002, "10.77.0.2"}, Case{0xffffffff, "255.255.255.255"}}) {
        EXPECT_EQ((SocketAddress{c.host, 80}).hostText(), c.text);
    }
}

TEST(Socket, BindingAPortInUseFails) {
    LogCapture log;
    Socket first;
    first.port = 0;
    ASSERT_TRUE(first.openConnections());
    Socket second;
    second.port = first.getLocalPort();
    EXPECT_FALSE(second.openConnections());
    EXPECT_NE(log.text().find("[ERROR] bind() for opening socket entrance\n"), std::string::npos);
}

TEST(Socket, DatagramArrivesWithItsLengthAndSender) {
    LogCapture log;
    SocketPair pair;
    ASSERT_TRUE(pair.bound && pair.resolved);
    Buffer sent = filled(90);
    ASSERT_TRUE(pair.client.send(sent));
    ClientStub from;
    Buffer received(8082);
    ASSERT_TRUE(pair.server.receiveFrom(from, received));
    EXPECT_EQ(received.getLength(), 90u);
    EXPECT_EQ(std::memcmp(received.getData(), sent.getData(), 90), 0);
    const int clientPort = pair.client.getLocalPort();
    EXPECT_EQ(from.address.port, clientPort);
    EXPECT_EQ(from.address.host, INADDR_LOOPBACK);
    EXPECT_NE(log.text().find("[Information] client: 127.0.0.1 Port: " + std::to_string(clientPort) + "\n"),
              std::string::npos);

    // And back, through the address the server learned.
    ASSERT_TRUE(pair.server.sendTo(from.address, sent));
    SocketAddress sender;
    ASSERT_TRUE(pair.client.receive(received, sender));
    EXPECT_EQ(received.getLength(), 90u);
    EXPECT_EQ(sender.port, pair.server.getLocalPort());
    EXPECT_EQ(sender.host, INADDR_LOOPBACK);
    EXPECT_NE(log.text().find("[Information] sender: 127.0.0.1 Port: " +
                              std::to_string(pair.server.getLocalPort()) + "\n"),
              std::string::npos);
}

TEST(Socket, EmptyDatagramIsSentAndReceived) {
    SocketPair pair;
    ASSERT_TRUE(pair.bound && pair.resolved);
    LogCapture log;
    Buffer empty(4);
    ASSERT_TRUE(pair.client.send(empty));
    Buffer received(16);
    received.add(1);
    ASSERT_TRUE(pair.server.receive(received));
    EXPECT_EQ(received.getLength(), 0u);
}

TEST(Socket, DatagramLongerThanTheBufferIsDropped) {
    LogCapture log;
    SocketPair pair;
    ASSERT_TRUE(pair.bound && pair.resolved);
    ASSERT_TRUE(pair.client.send(filled(40)));
    Buffer small(16);
    ASSERT_TRUE(pair.server.receive(small));
    EXPECT_EQ(small.getLength(), 0u);
    EXPECT_NE(log.text().find("[Warning] datagram of 40 bytes dropped: the buffer holds 16\n"),
              std::string::npos);
}

TEST(Socket, WakeReleasesABlockedReceive) {
    LogCapture log;
    Socket s;
    s.port = 0;
    ASSERT_TRUE(s.openConnections());
    std::future<bool> received = std::async(std::launch::async, [&s] {
        Buffer b(16);
        return s.receive(b);
    });
    // Whether the receive is already blocked or not yet called, it must fail.
    s.wake();
    if (received.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "wake() left the receive blocked";
        Socket nudge;
        nudge.host = "127.0.0.1";
        nudge.port = s.getLocalPort();
        nudge.connectTo();
        nudge.send(filled(1));
    }
    EXPECT_FALSE(received.get());
    EXPECT_EQ(log.text().find("[ERROR]"), std::string::npos) << "a requested stop is no failure";
    EXPECT_TRUE(s.end());
    EXPECT_FALSE(s.isOpen());
}

TEST(Socket, ClosedSocketFailsToSendAndReceive) {
    LogCapture log;
    SocketPair pair;
    ASSERT_TRUE(pair.bound && pair.resolved);
    pair.client.end();
    EXPECT_FALSE(pair.client.send(filled(4)));
    EXPECT_NE(log.text().find("[ERROR] sendto() is failing\n"), std::string::npos);
    Buffer b(8);
    b.add(1);
    ClientStub from;
    pair.server.end();
    EXPECT_FALSE(pair.server.receiveFrom(from, b));
    EXPECT_EQ(b.getLength(), 0u);
    EXPECT_NE(log.text().find("[ERROR] recvfrom() is failing\n"), std::string::npos);
}

TEST(NetworkAgent, HeaderIsNumberThenKind) {
    NetworkAgent agent;
    Buffer b(32);
    b.add(7);
    ASSERT_TRUE(agent.prepareMessageWithCode(b, 1));
    ASSERT_TRUE(agent.prepareMessageWithCode(b, 0));
    EXPECT_EQ(agent.messageId, 2u);
    short kind = -1;
    unsigned long long number = 99;
    ASSERT_TRUE(b.get(kind) && b.get(number));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, 1u);
    ASSERT_TRUE(b.get(kind) && b.get(number));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(b.getLength(), 4u);
}

TEST(NetworkAgent, HeaderWithoutRoomForTheKindKeepsTheNumber) {
    LogCapture log;
    NetworkAgent agent;
    Buffer b(9);
    EXPECT_FALSE(agent.prepareMessageWithCode(b, 1));
    EXPECT_EQ(agent.messageId, 1u);
    EXPECT_EQ(b.getLength(), 8u);
    EXPECT_NE(log.text().find("[ERROR] buffer to small for sending message in operation / id\n"),
              std::string::npos);

    Buffer none(7);
    EXPECT_FALSE(agent.prepareMessageWithCode(none, 1));
    EXPECT_EQ(agent.messageId, 1u);
    EXPECT_EQ(none.getLength(), 0u);
}

TEST(NetworkAgent, EndConnectionWithoutSocketFails) {
    NetworkAgent agent;
    EXPECT_TRUE(agent.initConnection());
    agent.setPort(1234);
    EXPECT_EQ(agent.getSocket()->port, 1234);
    EXPECT_TRUE(agent.endConnection());
    agent.releaseSocket();
    EXPECT_EQ(agent.getSocket(), nullptr);
    EXPECT_FALSE(agent.endConnection());
}

SocketAddress loopback(int port) {
    return SocketAddress{SocketAddress::loopbackHost, static_cast<std::uint16_t>(port)};
}

TEST(ClientStub, EqualityIsByAddress) {
    struct Case {
        int portA;
        bool activeA;
        int portB;
        bool activeB;
        bool equal;
        bool inconsistentLine;
        bool differentLine;
    };
    const Case cases[] = {
        {5000, true, 5000, true, true, false, false},
        {5000, true, 5000, false, true, true, false},
        {5000, false, 5001, false, false, false, true},
        {5000, false, 5001, true, false, true, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ClientStub a;
        a.address = loopback(c.portA);
        a.isActive = c.activeA;
        ClientStub b;
        b.address = loopback(c.portB);
        b.isActive = c.activeB;
        EXPECT_EQ(a == b, c.equal) << c.portA << " " << c.portB;
        EXPECT_EQ(log.count("[Information] clientstub are not active consistently\n"),
                  c.inconsistentLine ? 1u : 0u);
        EXPECT_EQ(log.count("[Information] sockin addr are not the same\n"), c.differentLine ? 1u : 0u);
    }
}

TEST(ClientStub, WritesOnlyWhenActiveThroughTheServerSocket) {
    SocketPair pair;
    ASSERT_TRUE(pair.bound && pair.resolved);
    // Give the client socket its port.
    ASSERT_TRUE(pair.client.send(filled(1)));
    ClientStub stub;
    Buffer b(16);
    ASSERT_TRUE(pair.server.receiveFrom(stub, b));
    stub.linkSocket(&pair.server);
    EXPECT_FALSE(stub.write(filled(3)));
    stub.isActive = true;
    ClientStub copy(stub);
    EXPECT_TRUE(copy.isActive);
    EXPECT_EQ(copy.getSocket(), &pair.server);
    ASSERT_TRUE(copy.write(filled(3)));
    ASSERT_TRUE(pair.client.receive(b));
    EXPECT_EQ(b.getLength(), 3u);
    // The stub leaves the server's socket open when it goes.
    { ClientStub temporary(stub); }
    EXPECT_TRUE(pair.server.isOpen());
}

} // namespace
