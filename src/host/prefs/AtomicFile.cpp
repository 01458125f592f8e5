// POSIX implementation of atomic replacement.
#include "host/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/core/Registry.h"

namespace host::atomic_file {

namespace {

// A function-local static is constructed at its first use, so the hook does not depend on the
// order in which static objects are initialised.
FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// The errno injected for `step`, or 0.
int injected(Step step) {
    const FaultHook& hook = faultHook();
    return hook ? hook(step) : 0;
}

// Takes the error as a value because callers save errno before the close and unlink calls that may
// change it.
std::string failure(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// On false, errno holds the reason and part of the data may already be in the file.
bool writeFully(int fd, std::string_view data) {
    if (const int err = injected(Step::write)) {
        // With 10 bytes of data an injected failure stores 5. errno is set after the loop, since
        // the writes themselves may change it.
        data = data.substr(0, data.size() / 2);
        while (!data.empty()) {
            const ssize_t n = ::write(fd, data.data(), data.size());
            if (n <= 0) break;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        errno = err;
        return false;
    }
    // write may accept less than it is offered: if 60 of 100 bytes go through, the next pass
    // offers the remaining 40.
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // An interrupted call that returned an error consumed nothing, so the same range is
            // offered again.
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
    // Setting errno and returning -1 lets the caller treat an injected failure exactly like one
    // from fsync.
    if (const int err = injected(Step::sync)) return errno = err, -1;
    return ::fsync(fd);
}

int renameOver(const std::string& from, const std::string& to) {
    if (const int err = injected(Step::rename)) return errno = err, -1;
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

// An empty hook switches injection off, as injected() then returns 0 for each step.
void setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

HOST_PROCESS_STATE(setFaultHook(nullptr));

std::string followLinks(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    fs::path at = path;
    // The bound turns a cycle such as a -> b -> a into an error. A chain of 39 links still
    // resolves, because the fortieth pass finds its end.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A name that does not exist is not a link either, so it is returned as it stands and a
        // file can be created there.
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            error = "cannot follow the link: " + ec.message();
            return {};
        }
        // A link /a/p.txt that holds "store/p.txt" continues at /a/store/p.txt, not relative to
        // the working directory.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    error = "too many levels of symbolic links";
    return {};
}

std::string refusalOf(const std::string& path) {
    struct stat st {};
    // lstat looks at the name itself, so a link is reported as a link; a caller that accepts links
    // resolves them with followLinks first.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder, not a regular file";
    if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
    if (S_ISSOCK(st.st_mode)) return "a socket, not a regular file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
    if (S_ISLNK(st.st_mode)) return "a symbolic link, not a regular file";
    return "not a regular file";
}

// Nothing touches the old file before the rename, so each earlier return leaves it intact.
std::string replace(const std::string& path, std::string_view data) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part; "." then serves both as the folder to create and the
    // one to sync.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();

    if (std::string refusal = refusalOf(path); !refusal.empty())
        return "cannot replace " + path + ": " + refusal;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;

    // The temporary file is written only if it is a regular file of its own: a link or a
    // device left at that name is never written through, and is cleared away like any failed
    // temporary file.
    const std::string tmp = path + ".tmp";
    if (const int err = injected(Step::create)) return failure("cannot create", tmp, err);
    // O_TRUNC discards what an interrupted run left behind, and O_NONBLOCK keeps a FIFO at this
    // name from blocking the open.
    const int fd = ::open(tmp.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure("cannot create", tmp, err);
    }
    struct stat made {};
    // Checking the descriptor examines what was really opened, even if the name has changed since.
    if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return "cannot create " + tmp + ": something other than a regular file stands there";
    }
    // The mode given to open is narrowed by the umask and ignored for an existing file, hence
    // fchmod. The mask drops the file-type bits: 0100600 becomes 0600.
    const bool keptMode = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
    // The order matters: permissions are set before any data goes in, and the data is synced
    // before the rename can make it visible.
    if (!keptMode || !writeFully(fd, data) || syncFile(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return failure("cannot write", tmp, err);
    }
    // close can still report a delayed write error, so it must succeed before the old file is
    // given up.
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
