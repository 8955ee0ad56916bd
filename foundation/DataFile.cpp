#include "foundation/DataFile.h"

#include "foundation/Log.h"
#include "foundation/Platform.h"

namespace korvum {

namespace {
DataFile::Result failure(const std::string& fileName, const std::string& why) {
    if (why == "cannot open") {
        return DataFile::Result::Missing;
    }
    Log() << "[ERROR] unable to read " << fileName << ": " << why;
    return DataFile::Result::Refused;
}

// Pieces of a large file read at once: few system calls, little memory.
constexpr std::size_t pieceSize = std::size_t{1} << 20;
} // namespace

DataFile::Result DataFile::read(const std::string& fileName, std::size_t limit, std::string& contents) {
    std::string why;
    if (Platform::readRegularFile(fileName, limit, contents, why)) {
        return Result::Read;
    }
    return failure(fileName, why);
}

DataFile::Result DataFile::readInPieces(const std::string& fileName, std::size_t limit,
                                        const std::function<bool(std::string_view)>& pieceHandler) {
    std::string why;
    if (Platform::readRegularFileInPieces(fileName, limit, pieceSize, pieceHandler, why)) {
        return Result::Read;
    }
    return failure(fileName, why);
}

} // namespace korvum
