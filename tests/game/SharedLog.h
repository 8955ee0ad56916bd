#pragma once

// Captures std::cout while it lives, for writers on several threads (the network agents'
// reading threads log too). Make it before the games and let it die after them.

#include <chrono>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

namespace gametest {

class SharedLog {
public:
    SharedLog() : previous(std::cout.rdbuf(&sink)) {}
    ~SharedLog() { std::cout.rdbuf(previous); }
    SharedLog(const SharedLog&) = delete;
    SharedLog& operator=(const SharedLog&) = delete;

    std::string text() const { return sink.text(); }
    void clear() { sink.clear(); }

    std::size_t count(const std::string& needle) const {
        const std::string all = text();
        std::size_t found = 0;
        for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size())) {
            ++found;
        }
        return found;
    }

    // Waits, a few seconds at most, until needle has been written.
    bool waitFor(const std::string& needle) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (count(needle) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    class Sink : public std::streambuf {
    public:
        std::string text() const {
            std::lock_guard<std::mutex> lock(mutex);
            return written;
        }
        void clear() {
            std::lock_guard<std::mutex> lock(mutex);
            written.clear();
        }

    protected:
        int_type overflow(int_type c) override {
            if (c != traits_type::eof()) {
                std::lock_guard<std::mutex> lock(mutex);
                written.push_back(static_cast<char>(c));
            }
            return c;
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            std::lock_guard<std::mutex> lock(mutex);
            written.append(s, static_cast<std::size_t>(n));
            return n;
        }

    private:
        mutable std::mutex mutex;
        std::string written;
    };

    Sink sink;
    std::streambuf* previous;
};

} // namespace gametest
