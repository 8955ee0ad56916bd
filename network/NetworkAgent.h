#pragma once

#include "foundation/Object.h"
#include "network/Socket.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace korvum {

class Buffer;

// Common base of the network agents: owns a socket, numbers outgoing messages, and runs
// the agent's one reading thread. The header of every prepared message is its number
// (unsigned 64-bit) followed by its kind (short), so that the receiver takes the kind first.
class NetworkAgent : public Object {
    KORVUM_CLASS_NAME(NetworkAgent)

    // Message kinds, and the header's width: a number of 8 bytes and a kind of 2.
    static constexpr short kindAcknowledged = 0;
    static constexpr short kindUnacknowledged = 1;
    static constexpr short kindAcknowledgement = 2;
    static constexpr unsigned long long headerLength = 10;

    NetworkAgent();
    NetworkAgent(const NetworkAgent&) = delete;
    NetworkAgent& operator=(const NetworkAgent&) = delete;
    // Stops the reading thread if one runs; derived agents stop it in their own destructor,
    // before the data it uses goes away.
    ~NetworkAgent() override;

    void dump() const override;

    virtual bool initConnection();
    virtual void setBufferSize(unsigned long long n);
    void setPort(int p);

    // Stops the reading thread (clears isReading, wakes its receive, waits for it) and
    // then closes the socket; false when there is no socket.
    bool endConnection();
    // Stops the reading thread and destroys the socket now.
    void releaseSocket();

    // Adds the message header: messageId, then code. On failure a number already added
    // stays added and counted.
    bool prepareMessageWithCode(Buffer& b, short code);

    Socket* getSocket() const { return socket; }

    unsigned long long messageId = 0;
    unsigned long long bufferSize = 1024;
    std::atomic<bool> isActive{true};
    // Read afresh by the reading thread on every turn of its loop.
    std::atomic<bool> isReading{false};

protected:
    // An agent that refers to a socket it does not own (or to none).
    explicit NetworkAgent(Socket* linkedSocket);

    // True while a reading thread has not finished, even after it was asked to stop.
    bool readingThreadRunning() const { return readerRunning; }
    // Runs body on the reading thread; false when the thread cannot be started.
    bool startReadingThread(std::function<void()> body);
    // The agents' reading pool: isAlreadyReading reports a pool already running; startReading
    // sets isReading and starts body; requestEndOfReading clears isReading (the receive is
    // woken by endConnection). Each writes the agents' line for its case.
    bool isAlreadyReading() const;
    bool startReading(std::function<void()> body);
    bool requestEndOfReading();
    void stopReadingThread();

    Socket* socket;

private:
    std::unique_ptr<Socket> ownedSocket;
    std::thread reader;
    std::atomic<bool> readerRunning{false};
};

} // namespace korvum
