#include "foundation/Log.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

using namespace korvum;
using namespace std::chrono_literals;

namespace {

// Keeps every write call that reaches std::cout as one piece.
class WriteRecorder : public std::streambuf {
public:
    WriteRecorder() : previous(std::cout.rdbuf(this)) {}
    ~WriteRecorder() override { std::cout.rdbuf(previous); }

    std::vector<std::string> pieces() const {
        std::lock_guard<std::mutex> lock(mutex);
        return written;
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            std::lock_guard<std::mutex> lock(mutex);
            written.emplace_back(1, traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(mutex);
        written.emplace_back(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> written;
    std::streambuf* previous;
};

// A clock the test moves by hand.
struct ManualClock {
    std::chrono::steady_clock::time_point now{};
    LogLimit::Clock source() {
        return [this] { return now; };
    }
};

struct Verbosity {
    bool verbose = false;
};

TEST(Log, WritesTheWholeLineInOneCallAndFlushes) {
    WriteRecorder recorder;
    Log() << "[Information] client got ACK for: " << 42 << " / " << 1.5f;
    EXPECT_EQ(recorder.pieces(), std::vector<std::string>{"[Information] client got ACK for: 42 / 1.5\n"});
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    LogCapture capture;
    constexpr int threads = 8;
    constexpr int linesEach = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < linesEach; ++i) {
                Log() << "[Warning] thread " << t << " line " << i << " of a fairly long text";
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    std::istringstream lines(capture.text());
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        seen.insert(line);
    }
    std::set<std::string> expected;
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < linesEach; ++i) {
            expected.insert("[Warning] thread " + std::to_string(t) + " line " + std::to_string(i) +
                            " of a fairly long text");
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST(Log, DetailIsWrittenOnlyForAVerboseOwner) {
    for (const bool verbose : {false, true}) {
        CoutCapture capture;
        const Verbosity owner{verbose};
        {
            Log line = Log::detail(owner);
            EXPECT_EQ(line.isWritten(), verbose);
            line << "[Information] vertex name " << 7;
        }
        EXPECT_EQ(capture.text(), verbose ? "[Information] vertex name 7\n" : "") << verbose;
    }
}

TEST(LogLimit, WritesTheFirstLineThenOnePerIntervalWithTheCountLeftOut) {
    CoutCapture capture;
    ManualClock clock;
    {
        LogLimit limit(1s, clock.source());
        for (int i = 0; i < 5; ++i) {
            Log(limit) << "[Information] No update from server !";
            clock.now += 100ms;
        }
        EXPECT_EQ(capture.text(), "[Information] No update from server !\n");

        clock.now += 500ms; // a second after the first line
        Log(limit) << "[Information] No update from server !";
        EXPECT_EQ(capture.text(), "[Information] No update from server !\n"
                                  "[Information] 4 similar lines left out\n"
                                  "[Information] No update from server !\n");

        capture.clear();
        clock.now += 10s; // nothing left out since: no count
        Log(limit) << "[Information] No update from server !";
        EXPECT_EQ(capture.text(), "[Information] No update from server !\n");

        capture.clear();
        Log(limit) << "[Information] No update from server !";
        Log(limit) << "[Information] No update from server !";
        EXPECT_EQ(capture.text(), "");
    }
    // The count still open is written when the limit dies.
    EXPECT_EQ(capture.text(), "[Information] 2 similar lines left out\n");
}

TEST(LogLimit, EachSiteHasItsOwnLimit) {
    CoutCapture capture;
    ManualClock clock;
    LogLimit strangers(1s, clock.source());
    LogLimit updates(1s, clock.source());
    Log(strangers) << "[Warning] client dropped a datagram";
    Log(strangers) << "[Warning] client dropped a datagram";
    Log(updates) << "[Information] No update from server !";
    EXPECT_EQ(capture.text(), "[Warning] client dropped a datagram\n"
                              "[Information] No update from server !\n");
}

TEST(LogLimit, RealClockWritesAgainAfterTheInterval) {
    CoutCapture capture;
    {
        LogLimit limit(20ms);
        Log(limit) << "first";
        Log(limit) << "left out";
        std::this_thread::sleep_for(40ms);
        Log(limit) << "again";
    }
    EXPECT_EQ(capture.text(), "first\n[Information] 1 similar lines left out\nagain\n");
}

TEST(LogLimit, CountsEveryLineFromManyThreads) {
    LogCapture capture;
    ManualClock clock; // never moves: only the first line is written
    constexpr int threads = 6;
    constexpr int linesEach = 500;
    {
        LogLimit limit(1s, clock.source());
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&limit] {
                for (int i = 0; i < linesEach; ++i) {
                    Log(limit) << "[Warning] repeated";
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
    }
    EXPECT_EQ(capture.text(), "[Warning] repeated\n[Information] " + std::to_string(threads * linesEach - 1) +
                                  " similar lines left out\n");
}

} // namespace
