#pragma once

// A fresh directory under the system's temporary directory, removed with everything in it.
//
//     TemporaryDirectory root("game_endtoend");
//     root.write("data/config.def", "<View></View>\n");

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "vortall") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            directory = pattern;
        }
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!directory.empty()) {
            std::filesystem::remove_all(directory, ignored);
        }
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Empty when the directory could not be made.
    const std::filesystem::path& path() const { return directory; }

    // Writes the bytes as they stand (no line-end conversion), making the parent directories;
    // returns the full file name.
    std::filesystem::path write(const std::filesystem::path& relativeName, const std::string& bytes) const {
        const std::filesystem::path file = directory / relativeName;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        return file;
    }

private:
    std::filesystem::path directory;
};
