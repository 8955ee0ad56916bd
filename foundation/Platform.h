#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace korvum {

// The engine's calls into the operating system, in one place: nothing else outside the
// network's Socket includes a system header.
class Platform {
public:
    // The running program's own file, as a path; empty when it cannot be found.
    static std::string executablePath();

    enum class Creation { Created, AlreadyExists, Failed };
    // Creates an empty file at path only when nothing is there yet, atomically: of two
    // processes creating the same name, exactly one sees Created.
    static Creation createExclusive(const std::string& path);

    // The calendar time of the given moment in the local time zone.
    static std::tm localTime(std::time_t moment);

    // Reads the whole of a regular file of at most limit bytes into contents. Directories,
    // devices and FIFOs are refused without blocking. On failure, contents is left alone and
    // error says why: "cannot open", "not a regular file", "larger than N bytes" or
    // "cannot read".
    static bool readRegularFile(const std::string& path, std::size_t limit, std::string& contents,
                                std::string& error);
    // The same file checks, but the contents are handed to pieceHandler(std::string_view) piece
    // by piece as they are read (at most pieceSize bytes each, in order), so that a large file
    // is never held whole. A false from the handler stops the reading, which still succeeds.
    // Pieces may have been handed over before a failure ("cannot read", or the file grew
    // beyond limit while being read).
    static bool readRegularFileInPieces(const std::string& path, std::size_t limit, std::size_t pieceSize,
                                        const std::function<bool(std::string_view)>& pieceHandler,
                                        std::string& error);

    // A hint that the memory at address is read soon. The empty statement keeps a function that
    // does nothing but give hints from passing for one without effects, whose calls GCC removes.
    static void prefetch(const void* address) {
        __builtin_prefetch(address);
        asm volatile("" : : "r"(address));
    }
};

} // namespace korvum
