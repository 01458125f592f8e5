// POSIX implementation of whole-file reads and atomic replacement.
#include "host/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/core/Registry.h"

namespace host::atomic_file {

namespace {

FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// The errno injected for `step`, or 0.
int injected(Step step) {
    const FaultHook& hook = faultHook();
    return hook ? hook(step) : 0;
}

std::string failure(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

bool writeFully(int fd, std::string_view data) {
    if (const int err = injected(Step::write)) {
        data = data.substr(0, data.size() / 2);
        while (!data.empty()) {
            const ssize_t n = ::write(fd, data.data(), data.size());
            if (n <= 0) break;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        errno = err;
        return false;
    }
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the rename has
// still happened then, so that is not a failure of the write.
void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int syncFile(int fd) {
    if (const int err = injected(Step::sync)) return errno = err, -1;
    return ::fsync(fd);
}

int renameOver(const std::string& from, const std::string& to) {
    if (const int err = injected(Step::rename)) return errno = err, -1;
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

HOST_PROCESS_STATE(setFaultHook(nullptr));

ReadResult readAll(const std::string& path, std::string& out, std::string& error,
                   std::size_t limit) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A plain file where a folder of the path should be also means there is no such file.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::missing;
        error = std::strerror(errno);
        return ReadResult::failed;
    }
    char buffer[16384];
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::failed;
        }
        if (n == 0) break;
        out.append(buffer, std::min(static_cast<std::size_t>(n), limit - out.size()));
    }
    ::close(fd);
    return ReadResult::ok;
}

std::string replace(const std::string& path, std::string_view data) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();

    const std::string tmp = path + ".tmp";
    if (const int err = injected(Step::create)) return failure("cannot create", tmp, err);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot create", tmp, errno);
    if (!writeFully(fd, data) || syncFile(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return failure("cannot write", tmp, err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure("cannot write", tmp, err);
    }
    if (renameOver(tmp, path) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure("cannot rename over", path, err);
    }
    syncFolder(dir.string());
    return {};
}

}  // namespace host::atomic_file
