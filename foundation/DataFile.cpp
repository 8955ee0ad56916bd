#include "foundation/DataFile.h"

#include "foundation/Log.h"
#include "foundation/Platform.h"

namespace korvum {

DataFile::Result DataFile::read(const std::string& fileName, std::size_t limit, std::string& contents) {
    std::string why;
    if (Platform::readRegularFile(fileName, limit, contents, why)) {
        return Result::Read;
    }
    if (why == "cannot open") {
        return Result::Missing;
    }
    Log() << "[ERROR] unable to read " << fileName << ": " << why;
    return Result::Refused;
}

} // namespace korvum
