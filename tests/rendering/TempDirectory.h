#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh directory of its own for one test process (test binaries run in parallel), removed
// with everything in it when the object goes.
class TempDirectory {
public:
    explicit TempDirectory(const std::string& label)
        : directory(std::filesystem::temp_directory_path() /
                    ("vortall_" + label + "_" + std::to_string(static_cast<long>(::getpid())))) {
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }

    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return directory; }
    // The directory with a final separator, as the managers expect it.
    std::string withSlash() const { return directory.string() + "/"; }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const auto file = directory / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path directory;
};
