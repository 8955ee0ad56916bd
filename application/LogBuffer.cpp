#include "application/LogBuffer.h"

namespace korvum {

LogBuffer::LogBuffer(std::streambuf* t) : target(t) {}

LogBuffer::~LogBuffer() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& [thread, line] : lines) {
        send(line);
    }
    target->pubsync();
}

LogBuffer::int_type LogBuffer::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    const char c = traits_type::to_char_type(character);
    std::lock_guard<std::mutex> lock(mutex);
    append(&c, 1);
    return character;
}

std::streamsize LogBuffer::xsputn(const char* text, std::streamsize count) {
    std::lock_guard<std::mutex> lock(mutex);
    append(text, count);
    return count;
}

int LogBuffer::sync() {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = lines.find(std::this_thread::get_id());
    if (found != lines.end()) {
        send(found->second);
    }
    return target->pubsync();
}

void LogBuffer::append(const char* text, std::streamsize count) {
    std::string& line = lines[std::this_thread::get_id()];
    for (std::streamsize i = 0; i < count; ++i) {
        line.push_back(text[i]);
        if (text[i] == '\n') {
            send(line);
        }
    }
}

void LogBuffer::send(std::string& line) {
    if (!line.empty()) {
        target->sputn(line.data(), static_cast<std::streamsize>(line.size()));
        line.clear();
    }
}

} // namespace korvum
