#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace korvum {

// Reads the files of the data directory: regular files only, each kind within a size limit,
// so that a directory, a device, a FIFO or a runaway file can neither block a read nor make
// it grow without bound.
class DataFile {
public:
    // Size limits by kind of file.
    // Definitions (configuration, path, shader definitions, font descriptors), model lists
    // and material files.
    static constexpr std::size_t definitionLimit = std::size_t{1} << 20;
    // Shader sources and the files they include.
    static constexpr std::size_t shaderSourceLimit = std::size_t{1} << 20;
    // OBJ models.
    static constexpr std::size_t modelLimit = std::size_t{256} << 20;
    // PNG images.
    static constexpr std::size_t imageLimit = std::size_t{64} << 20;

    enum class Result { Read, Missing, Refused };

    // The whole file into contents. Missing (nothing printed: every reader has its own line for
    // a missing file) when it cannot be opened; Refused after the line
    //   [ERROR] unable to read <fileName>: <why>
    // when it is no regular file, larger than limit or cannot be read. contents is left
    // alone unless the result is Read.
    static Result read(const std::string& fileName, std::size_t limit, std::string& contents);
    // The same checks and messages, the contents handed to pieceHandler(std::string_view) piece by
    // piece as they are read (Platform::readRegularFileInPieces): for files too large to be held
    // whole comfortably. A Refused after pieces were handed over means the rest could not be read.
    static Result readInPieces(const std::string& fileName, std::size_t limit,
                               const std::function<bool(std::string_view)>& pieceHandler);
};

} // namespace korvum
