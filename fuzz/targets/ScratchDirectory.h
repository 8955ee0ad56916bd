#pragma once

// A private directory for the files a fuzz input stands for, made once per process and
// removed when it ends.

#include <string>

namespace fuzzing {

class ScratchDirectory {
public:
    // The directory, with a trailing '/'.
    static const std::string& path();
    // Writes bytes into path() + name, replacing the file; true on success.
    static bool write(const std::string& name, const std::string& bytes);
    static void remove(const std::string& name);
};

} // namespace fuzzing
