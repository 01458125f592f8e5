// Checks addresses and starts the desktop's opener without a shell.
#include "host/platform/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSchemeChar(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeChar(url[i], i == 0)) return false;
        scheme += lower(url[i]);
    }
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() == 2) return false;
        char first = rest[2];
        return first != '/' && first != '?' && first != '#';
    }
    if (scheme == "mailto") return !rest.empty();
    return false;
}

std::vector<std::string> urlOpenerCommand(std::string_view url) {
    return {"xdg-open", std::string(url)};
}

#ifdef __EMSCRIPTEN__
// A page starts no programs: the browser build opens addresses through the page instead.
bool spawnDetached(const std::vector<std::string>&) {
    return false;
}
#else
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    // Everything the children need is made before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The grandchild writes errno here if exec fails; a successful exec closes it empty.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;

    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the opener is re-parented and never a zombie.
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            if (devnull != STDIN_FILENO) close(devnull);
        }
        // The game's windows, sockets and files stay with the game.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execvp(args[0], args.data());
        int err = errno;
        ssize_t written = write(report[1], &err, sizeof err);
        (void)written;
        _exit(127);
    }
    close(report[1]);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // With SIGCHLD ignored there is no status to read; the report pipe still tells.
    bool middleOk = waited < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);

    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return middleOk && got == 0;
}
#endif

}  // namespace host
