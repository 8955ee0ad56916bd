#include "foundation/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace korvum {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int value) : value(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (value >= 0) {
            ::close(value);
        }
    }
    int get() const { return value; }

private:
    int value;
};

} // namespace

std::string Platform::executablePath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

Platform::Creation Platform::createExclusive(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.get() >= 0) {
        return Creation::Created;
    }
    return errno == EEXIST ? Creation::AlreadyExists : Creation::Failed;
}

std::tm Platform::localTime(std::time_t moment) {
    std::tm calendar{};
    localtime_r(&moment, &calendar);
    return calendar;
}

bool Platform::readRegularFile(const std::string& path, std::size_t limit, std::string& contents,
                               std::string& error) {
    std::string read;
    const bool done = readRegularFileInPieces(
        path, limit, 64 * 1024,
        [&read](std::string_view piece) {
            read.append(piece);
            return true;
        },
        error);
    if (done) {
        contents = std::move(read);
    }
    return done;
}

bool Platform::readRegularFileInPieces(const std::string& path, std::size_t limit, std::size_t pieceSize,
                                       const std::function<bool(std::string_view)>& pieceHandler,
                                       std::string& error) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is
    // checked on the open descriptor, so the file cannot be swapped in between.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = "cannot open";
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = "cannot open";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (static_cast<std::size_t>(status.st_size) > limit) {
        error = tooLarge;
        return false;
    }
    // The size is checked again while reading: the file may grow after fstat.
    std::vector<char> piece(pieceSize > 0 ? pieceSize : 1);
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "cannot read";
            return false;
        }
        if (got == 0) {
            return true;
        }
        total += static_cast<std::size_t>(got);
        if (total > limit) {
            error = tooLarge;
            return false;
        }
        if (!pieceHandler(std::string_view(piece.data(), static_cast<std::size_t>(got)))) {
            return true;
        }
    }
}

} // namespace korvum
