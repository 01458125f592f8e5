// POSIX implementation of bounded whole-file reads.
#include "host/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// Opens a path, checks the open descriptor with fstat, then copies the file into a string in
// chunks of up to 64 KiB. The checks use the descriptor and not the path, so the file tested is
// the file read even if the name is replaced meanwhile. Each way out closes an opened descriptor
// and sets a status, with error text for every outcome but ok.
std::string describeKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

}  // namespace

InputFile readInputFile(const std::string& path, std::size_t limit) {
    InputFile r;
    // Non-blocking, so that opening a FIFO with no writer returns at once; regular files
    // ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT || errno == ENOTDIR ? InputFileStatus::missing
                                                       : InputFileStatus::failed;
        r.error = std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The status is still the default `failed`. The message is taken before close(), which may
        // overwrite errno.
        r.error = std::strerror(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = InputFileStatus::notRegular;
        r.error = describeKind(st.st_mode);
        ::close(fd);
        return r;
    }
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    // A file of exactly `limit` bytes passes.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        r.status = InputFileStatus::tooLarge;
        r.error = tooLarge;
        ::close(fd);
        return r;
    }
    // The file may grow while it is read: never keep more than the limit.
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal cut the call short before any byte was read, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        // n < 0 is tested first, because -1 cast to size_t would be huge. With a limit of 100000
        // and 65536 bytes held, a chunk of 34464 still fits and one of 34465 is refused.
        if (n < 0 || r.text.size() + static_cast<std::size_t>(n) > limit) {
            r.status = n < 0 ? InputFileStatus::failed : InputFileStatus::tooLarge;
            r.error = n < 0 ? std::strerror(errno) : tooLarge;
            r.text.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.status = InputFileStatus::ok;
    return r;
}

}  // namespace host
