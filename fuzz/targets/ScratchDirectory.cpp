#include "fuzz/targets/ScratchDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzing {

namespace {

struct Directory {
    Directory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vortall_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            name = pattern + "/";
        }
    }
    ~Directory() {
        std::error_code ignored;
        if (!name.empty()) {
            std::filesystem::remove_all(name, ignored);
        }
    }
    std::string name;
};

} // namespace

const std::string& ScratchDirectory::path() {
    static const Directory directory;
    return directory.name;
}

bool ScratchDirectory::write(const std::string& name, const std::string& bytes) {
    std::ofstream out(path() + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

void ScratchDirectory::remove(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(path() + name, ignored);
}

} // namespace fuzzing
