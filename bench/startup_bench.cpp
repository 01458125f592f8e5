// Start-up of the whole game process to its first drawn frame of the main menu: the game
// binary run windowed (SDL's offscreen driver when there is no display) with --frames 1, so it
// quits after showing one frame. The time is to the process's exit, so it includes closing the
// window and the sound device: an upper bound of the time to the first frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game with `args`; its exit status, or -1 when it could not start.
int runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = HAULAGE_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        if (const int status = runGame(args); status != 0)
            return state.SkipWithError(
                ("the game exited with status " + std::to_string(status) + " (" HAULAGE_BINARY ")")
                    .c_str());
    }
}

std::string prefsFile() {
    return (std::filesystem::temp_directory_path() / "haulage_startup_bench.prefs").string();
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    timeRuns(state, {"--frames", "1", "--no-vsync", "--quiet", "--prefs", prefsFile()});
    state.SetLabel("windowed, main menu, one frame drawn, to exit");
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same start without a window or a sound device, for comparison.
void BM_HeadlessStartOneFrame(benchmark::State& state) {
    timeRuns(state, {"--headless", "--frames", "1", "--quiet"});
    state.SetLabel("headless, main menu, one frame, to exit");
}
BENCHMARK(BM_HeadlessStartOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
