// A writer killed at any moment must leave a complete store: the old one or the new one.
// A child process rewrites a large store over and over; the parent kills it at random moments
// (fixed seed) and checks what it finds on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrefsTestSupport.h"
#include "host/prefs/Prefs.h"

using host::Prefs;
using prefs_test::prefsLogLines;

namespace {

constexpr int kKeys = 1000;   // a file of about 40 KB: a write takes a while
constexpr int kRounds = 300;  // kills land all over the write: in the file, the rename, after it

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("key " + std::to_string(i) + " of the store");
    return keys;
}

void storeGeneration(Prefs& p, const std::vector<std::string>& keys, int generation) {
    for (int i = 0; i < kKeys; ++i) p.setInt(keys[i], generation * 7 + i);
    p.setInt("generation", generation);
}

// Runs in the child: writes generation after generation, reporting each finished write.
[[noreturn]] void writeForever(const std::string& path, int generation, int reportFd) {
    ::alarm(10);  // never outlive a parent that failed before killing us
    const auto keys = keyNames();
    Prefs p;
    p.useFile(path);
    for (;;) {
        storeGeneration(p, keys, ++generation);
        p.flush();
        if (p.dirty()) ::_exit(2);
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(3);
    }
}

int readReport(int fd) {
    int generation = -1;
    if (::read(fd, &generation, sizeof generation) != (ssize_t)sizeof generation) return -1;
    return generation;
}

}  // namespace

using PrefsCrash = prefs_test::PrefsFixture;

TEST_F(PrefsCrash, KilledWriterLeavesTheOldOrTheNewStore) {
    const std::string file = path();
    const auto keys = keyNames();
    {
        Prefs first;
        first.useFile(file);
        storeGeneration(first, keys, 0);
        first.flush();
    }
    std::mt19937 rng(20240611);
    int generation = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(file, generation, fds[1]);
        }
        ::close(fds[1]);

        // Time one whole write cycle, then strike at a random point of the next one.
        ASSERT_GT(readReport(fds[0]), generation);
        const auto cycleStart = std::chrono::steady_clock::now();
        int reported = readReport(fds[0]);
        ASSERT_GT(reported, generation);
        const auto cycle = std::chrono::steady_clock::now() - cycleStart;
        std::this_thread::sleep_for(cycle * std::uniform_real_distribution<double>(0, 1)(rng));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        for (int more; (more = readReport(fds[0])) >= 0;) reported = more;
        ::close(fds[0]);
        if (std::filesystem::exists(file + ".tmp")) ++killedMidWrite;

        host::Log::instance().sceneStarted();
        Prefs reader;
        reader.useFile(file);
        EXPECT_TRUE(prefsLogLines().empty()) << prefsLogLines().front();
        const int found = reader.getInt("generation", -1);
        // The last reported write is on disk; the next one may have landed before the kill.
        EXPECT_TRUE(found == reported || found == reported + 1)
            << "found generation " << found << ", last finished write " << reported;
        int wrong = 0;
        for (int i = 0; i < kKeys; ++i)
            if (reader.getInt(keys[i], -1) != found * 7 + i) ++wrong;
        EXPECT_EQ(wrong, 0) << "a mix of generations in generation " << found;
        generation = found;
    }
    RecordProperty("roundsKilledMidWrite", killedMidWrite);
    std::printf("killed mid-write in %d of %d rounds\n", killedMidWrite, kRounds);
}
