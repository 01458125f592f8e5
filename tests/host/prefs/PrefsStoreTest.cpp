// The preferences store: defaults, what counts as a change, the process store and its reset,
// the default location, round trips through the file and writes that only happen when needed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "PrefsTestSupport.h"
#include "host/prefs/Prefs.h"
#include "host/prefs/PrefsFormat.h"

using host::Prefs;
using prefs_test::PrefsFixture;
using prefs_test::prefsLogLines;
using prefs_test::readText;

namespace {

// A failed stat is recorded as a test failure but does not end the test. The struct starts zeroed
// so that the return value is not indeterminate in that case.
ino_t inodeOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_ino;
}

bool exists(const std::string& p) {
    return std::filesystem::exists(p);
}

}  // namespace

using PrefsStore = PrefsFixture;

TEST_F(PrefsStore, AbsentKeysReadAsTheDefaultGiven) {
    Prefs p;
    // Without a second argument an absent key reads as 0, so only hasKey() can tell it from a
    // stored 0.
    EXPECT_EQ(p.getInt("LevelOpen"), 0);
    EXPECT_EQ(p.getInt("steer", 15), 15);
    EXPECT_FALSE(p.hasKey("steer"));
    p.setInt("steer", 30);
    EXPECT_EQ(p.getInt("steer", 15), 30);
    p.setInt("steer", 0);  // a stored 0 is a value, not an absence
    EXPECT_EQ(p.getInt("steer", 15), 0);
    EXPECT_TRUE(p.hasKey("steer"));
    // Keys are compared with their case: storing "steer" does not create "Steer".
    EXPECT_FALSE(p.hasKey("Steer"));
}

TEST_F(PrefsStore, OnlyRealChangesMakeItDirty) {
    Prefs p;
    EXPECT_FALSE(p.dirty());
    p.setInt("choice", 1);
    EXPECT_TRUE(p.dirty());
    p.flush();  // in memory: nothing to write, but the change is settled
    EXPECT_FALSE(p.dirty());
    p.setInt("choice", 1);  // the shop stores this every frame
    EXPECT_FALSE(p.dirty());
    // The comparison is with the value now held, so going from 1 to 2 counts as a change even
    // though the key already exists.
    p.setInt("choice", 2);
    EXPECT_TRUE(p.dirty());
}

TEST_F(PrefsStore, ProcessStoreIsResetToAnEmptyMemoryStore) {
    host::prefs().useFile(path());
    // This change is left unflushed on purpose: the reset has to drop the value, the pending write
    // and the file name together.
    host::prefs().setInt("myCash", 600);
    host::resetProcessState();
    EXPECT_FALSE(host::prefs().hasKey("myCash"));
    EXPECT_FALSE(host::prefs().dirty());
    EXPECT_EQ(host::prefs().file(), "");
    // A new change makes the store dirty again, so the flush below has something to settle.
    // Without it the flush would have no reason to write, and the missing file would prove nothing
    // about the reset.
    host::prefs().setInt("myCash", 700);
    host::prefs().flush();
    EXPECT_FALSE(exists(path())) << "an in-memory store must not write";
}

TEST_F(PrefsStore, ClearEmptiesMemoryButLeavesTheFile) {
    Prefs p;
    p.useFile(path());
    p.setInt("LevelOpen", 4);
    p.flush();
    const std::string before = readText(path());
    p.clear();
    EXPECT_FALSE(p.hasKey("LevelOpen"));
    // clear() must not count as a change to be saved. If it did, this flush would rewrite the file
    // without LevelOpen and the comparison below would fail.
    p.flush();
    EXPECT_EQ(readText(path()), before);
}

TEST_F(PrefsStore, DefaultPathFollowsTheDataHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // nullopt stands for a variable that is not set at all. A relative XDG_DATA_HOME is passed
    // over in favour of HOME, just as an unset one is, and with neither variable there is no
    // default path.
    const std::vector<Case> cases = {
        {"/data/x", "/home/u", "/data/x/haulage/prefs.txt"},
        {"", "/home/u", "/home/u/.local/share/haulage/prefs.txt"},
        {"relative/dir", "/home/u", "/home/u/.local/share/haulage/prefs.txt"},
        {std::nullopt, "/home/u", "/home/u/.local/share/haulage/prefs.txt"},
        {std::nullopt, std::nullopt, ""},
    };
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv or unsetenv has changed the variable.
    auto save = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto savedXdg = save("XDG_DATA_HOME");
    const auto savedHome = save("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(Prefs::defaultPath(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
                                                    << " HOME=" << c.home.value_or("(unset)");
    }
    // The environment belongs to the whole process, so later tests would see the last case's
    // values if these were not put back. The loop uses EXPECT rather than ASSERT, so a failing
    // case still reaches this point.
    put("XDG_DATA_HOME", savedXdg);
    put("HOME", savedHome);
}

TEST_F(PrefsStore, KeysAndValuesRoundTripExactly) {
    // Many keys imitate the file's own syntax: separators, line breaks, escapes and a line that
    // looks like the end line. Each key must be unique, because the line count below relies on one
    // line per entry. The key with a NUL is built with an explicit length of 8, since a plain
    // literal would be cut at the NUL.
    const std::vector<std::pair<std::string, int>> entries = {
        {"LevelOpen", 15},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"minus one", -1},
        {"", 7},
        {"  spaces around  ", 8},
        {"a=b", 9},
        {"==", 10},
        {"=", 11},
        {"tab\there", 12},
        {"line\nbreak", 13},
        {"\n", 14},
        {"carriage\rreturn", 15},
        {"back\\slash", 16},
        {"trailing backslash\\", 17},
        {"\\n is not a newline", 18},
        {"\\=", 19},
        {"end 3", 20},
        {"looks checked #0badf00d", 21},
        {"ключ", 22},
        {"日本語のキー", 23},
        {"truck 🚚 emoji", 24},
        {std::string("nul\0byte", 8), 25},
        {"\x01\x1f\x7f control", 26},
        {"\xff\xfe not utf-8", 27},
    };
    Prefs writer;
    writer.useFile(path());
    for (const auto& [k, v] : entries) writer.setInt(k, v);
    writer.flush();
    EXPECT_FALSE(writer.dirty());

    Prefs reader;
    reader.useFile(path());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(prefsLogLines().empty()) << prefsLogLines().front();
    EXPECT_FALSE(reader.dirty());
    for (const auto& [k, v] : entries) {
        EXPECT_TRUE(reader.hasKey(k)) << k;
        // The default 12345 is not among the stored values, so a key that was lost cannot pass by
        // accident.
        EXPECT_EQ(reader.getInt(k, 12345), v) << k;
    }

    // One line per entry between the header and the end line: no key breaks a line.
    const std::string text = readText(path());
    ASSERT_TRUE(text.starts_with(std::string(host::prefs_format::kHeader) + "\n"));
    const auto lines = std::count(text.begin(), text.end(), '\n');
    // 26 entries plus the header and the end line make 28 line breaks. An unescaped break inside a
    // key would raise the count.
    EXPECT_EQ(lines, static_cast<long>(entries.size()) + 2);
    EXPECT_EQ(text.back(), '\n');
    // The end line carries the number of entries, so this literal must change with the list above.
    // The leading line break makes sure the match starts a line and is not part of a key.
    EXPECT_NE(text.find("\nend 26 #"), std::string::npos);
}

TEST_F(PrefsStore, MissingFileIsAnEmptyStoreAndIsCreatedOnFirstChange) {
    // Neither "new" nor "deeper" exists yet, so the first real write has to create both folders as
    // well as the file.
    const std::string p = (dir / "new" / "deeper" / "prefs.txt").string();
    Prefs prefs;
    prefs.useFile(p);
    EXPECT_EQ(prefs.file(), p);
    EXPECT_FALSE(prefs.hasKey("LevelOpen"));
    EXPECT_FALSE(prefs.dirty());
    prefs.flush();
    EXPECT_FALSE(exists(p)) << "nothing changed, nothing to write";
    prefs.setInt("LevelOpen", 1);
    prefs.flush();
    EXPECT_TRUE(exists(p));
    // A completed write leaves nothing under the temporary name next to the target.
    EXPECT_FALSE(exists(p + ".tmp"));
    EXPECT_TRUE(prefsLogLines().empty());
}

TEST_F(PrefsStore, UseFileReplacesWhatWasInMemory) {
    Prefs a;
    a.useFile(path());
    a.setInt("myCash", 500);
    a.flush();
    Prefs b;
    // This value is never flushed: useFile() discards it instead of merging it with the loaded
    // file or saving it there.
    b.setInt("stale", 1);
    b.useFile(path());
    EXPECT_FALSE(b.hasKey("stale"));
    EXPECT_EQ(b.getInt("myCash"), 500);
    // Going back to memory drops the loaded values as well as the file name.
    b.useMemory();
    EXPECT_FALSE(b.hasKey("myCash"));
    EXPECT_EQ(b.file(), "");
}

TEST_F(PrefsStore, FlushWritesOnlyWhenSomethingChanged) {
    Prefs p;
    p.useFile(path());
    p.setInt("LevelOpen", 3);
    p.flush();
    // Every write renames a new file into place, so the inode tells whether a write happened.
    const ino_t first = inodeOf(path());
    for (int frame = 0; frame < 3; ++frame) p.flush();
    EXPECT_EQ(inodeOf(path()), first);
    p.setInt("LevelOpen", 3);
    p.flush();
    EXPECT_EQ(inodeOf(path()), first) << "storing the same value rewrote the file";
    p.setInt("LevelOpen", 4);
    p.flush();
    const ino_t second = inodeOf(path());
    EXPECT_NE(second, first);
    p.flush();
    EXPECT_EQ(inodeOf(path()), second);

    Prefs reread;
    reread.useFile(path());
    EXPECT_EQ(reread.getInt("LevelOpen"), 4);
    reread.flush();
    EXPECT_EQ(inodeOf(path()), second) << "reading a clean file must not rewrite it";
}

TEST_F(PrefsStore, FailedWriteIsReportedOnceAndRetried) {
    // A plain file where the folder should be: no folder can be made, even as root.
    prefs_test::writeText(dir / "blocker", "x");
    const std::string p = (dir / "blocker" / "prefs.txt").string();
    Prefs prefs;
    prefs.useFile(p);
    prefs.setInt("LevelOpen", 2);
    // Five flushes fail for the same reason but add only one log line, so a game flushing every
    // frame does not flood the log. The store stays dirty, which is what lets a later flush try
    // again.
    for (int frame = 0; frame < 5; ++frame) prefs.flush();
    EXPECT_TRUE(prefs.dirty());
    // This has to be an ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(prefsLogLines().size(), 1u);
    EXPECT_NE(prefsLogLines()[0].find(p), std::string::npos) << prefsLogLines()[0];

    std::filesystem::remove(dir / "blocker");
    // No setInt() comes before this flush: the change kept from the failed attempts is enough to
    // get the file written once the folder can be made.
    prefs.flush();
    EXPECT_FALSE(prefs.dirty());
    Prefs reread;
    reread.useFile(p);
    EXPECT_EQ(reread.getInt("LevelOpen"), 2);
}
