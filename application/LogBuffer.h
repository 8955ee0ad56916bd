#pragma once

#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

namespace korvum {

// The stream buffer behind the redirected standard output: every thread gathers its own line
// and the whole line goes to the log file at once, under a lock. The network reading threads
// log while the main thread does; without this their lines would interleave character by
// character and two threads would write into one file buffer at the same time.
class LogBuffer : public std::streambuf {
public:
    explicit LogBuffer(std::streambuf* target);
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;
    ~LogBuffer() override;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Writes what the calling thread has gathered, then flushes the file.
    int sync() override;

private:
    // Appends to the calling thread's line; a line end sends the line. Needs the lock.
    void append(const char* text, std::streamsize count);
    void send(std::string& line);

    std::streambuf* target;
    std::mutex mutex;
    std::map<std::thread::id, std::string> lines;
};

} // namespace korvum
