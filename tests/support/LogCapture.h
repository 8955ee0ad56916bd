#pragma once

#include <chrono>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

// Captures std::cout while it lives, safely for writers on several threads (the agents'
// reading threads log too). Construct it before the agents and let it die after them.
class LogCapture {
public:
    LogCapture() : previous(std::cout.rdbuf(&sink)) {}
    ~LogCapture() { std::cout.rdbuf(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return sink.text(); }
    void clear() { sink.clear(); }

    std::size_t count(const std::string& needle) const {
        const std::string all = text();
        std::size_t found = 0;
        for (std::size_t at = all.find(needle); at != std::string::npos;
             at = all.find(needle, at + needle.size())) {
            ++found;
        }
        return found;
    }

    // Waits until needle has been written at least times times; gives up after a few seconds.
    bool waitFor(const std::string& needle, std::size_t times = 1) const {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (count(needle) >= times) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    class LockedSink : public std::streambuf {
    public:
        std::string text() const {
            std::lock_guard<std::mutex> lock(mutex);
            return contents;
        }
        void clear() {
            std::lock_guard<std::mutex> lock(mutex);
            contents.clear();
        }

    protected:
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                std::lock_guard<std::mutex> lock(mutex);
                contents.push_back(traits_type::to_char_type(c));
            }
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            std::lock_guard<std::mutex> lock(mutex);
            contents.append(s, static_cast<std::size_t>(n));
            return n;
        }

    private:
        mutable std::mutex mutex;
        std::string contents;
    };

    LockedSink sink;
    std::streambuf* previous;
};
