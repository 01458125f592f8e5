// What the store may read and write: only a regular file is ever replaced (a device, FIFO,
// socket or folder at the path is left alone and the store keeps to memory), a symbolic link
// is written through to its target, a file that could not be read or that a later version of
// the game wrote is never written over, files edited on other systems read the same, and a
// rewrite keeps the file's permission bits.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "host/prefs/Prefs.h"
#include "host/prefs/PrefsFormat.h"

using host::Prefs;
using prefs_test::PrefsFixture;
using prefs_test::prefsLogLines;
using prefs_test::readText;
using prefs_test::writeText;
namespace fmt = host::prefs_format;
namespace fs = std::filesystem;

namespace {

const fmt::Entries kSaved = {{"LevelOpen", 4}, {"myCash", 500}};

struct stat statOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p << ": " << std::strerror(errno);
    return st;
}

// Something other than a regular file, made at a path: true when it could be made here.
struct NodeCase {
    const char* name;
    std::function<bool(const std::string&)> make;
    mode_t kind;  // S_IFCHR, ...
};

std::vector<NodeCase> nodeCases() {
    return {
        {"Folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, S_IFDIR},
        {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, S_IFIFO},
        {"Socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             if (fd < 0 || p.size() >= sizeof addr.sun_path) return false;
             std::strcpy(addr.sun_path, p.c_str());
             const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             ::close(fd);
             return made;
         },
         S_IFSOCK},
        // The null device's own numbers, made in the scratch folder (root only).
        {"Device",
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         S_IFCHR},
    };
}

class PrefsRefusesNode : public PrefsFixture, public ::testing::WithParamInterface<NodeCase> {};

}  // namespace

TEST_P(PrefsRefusesNode, LeavesItAloneAndKeepsProgressInMemory) {
    const NodeCase& c = GetParam();
    // Short: a socket's path must fit in sockaddr_un.
    const std::string node = path("n");
    if (!c.make(node)) GTEST_SKIP() << "cannot make a " << c.name << " here";
    const struct stat before = statOf(node);

    for (const std::string& given : {node, path("link")}) {
        SCOPED_TRACE(given);
        if (given != node) fs::create_symlink(node, given);
        Prefs p;
        p.useFile(given);
        p.setInt("LevelOpen", 5);
        for (int frame = 0; frame < 3; ++frame) p.flush();
        EXPECT_EQ(p.getInt("LevelOpen"), 5) << "progress of the run is kept in memory";
        EXPECT_FALSE(p.dirty());
        const struct stat after = statOf(node);
        EXPECT_EQ(after.st_mode & S_IFMT, c.kind) << "the " << c.name << " was replaced";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_FALSE(fs::exists(fs::symlink_status(node + ".tmp")));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("link"))));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsRefusesNode, ::testing::ValuesIn(nodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsPath = PrefsFixture;

TEST_F(PrefsPath, ASymlinkIsWrittenThroughAndKept) {
    fs::create_directories(dir / "real");
    writeText(dir / "real" / "prefs.txt", fmt::encode(kSaved));
    struct Case {
        const char* name;
        std::string link, target;  // target as the link holds it
    };
    const Case cases[] = {
        {"absolute", path("abs-link"), (dir / "real" / "prefs.txt").string()},
        {"relative", path("rel-link"), "real/prefs.txt"},
        {"link to a link", path("link-link"), "abs-link"},
    };
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.target, c.link);
        Prefs p;
        p.useFile(c.link);
        EXPECT_EQ(p.getInt("myCash"), c.name == std::string("absolute") ? 500 : value - 1);
        p.setInt("myCash", value++);
        p.flush();
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link))) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.target);
        const auto stored = fmt::decode(readText(dir / "real" / "prefs.txt"));
        EXPECT_EQ(stored.problem, "");
        EXPECT_EQ(stored.entries.at("myCash"), value - 1) << "the target was not updated";
        EXPECT_FALSE(fs::exists(c.link + ".tmp"));
    }
    EXPECT_TRUE(prefsLogLines().empty()) << prefsLogLines().front();

    // A link to a file not made yet: the file is made where the link points.
    fs::create_symlink("real/new.txt", path("dangling"));
    Prefs p;
    p.useFile(path("dangling"));
    p.setInt("LevelOpen", 2);
    p.flush();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("dangling"))));
    EXPECT_EQ(fmt::decode(readText(dir / "real" / "new.txt")).entries.at("LevelOpen"), 2);
}

// Files that another editor or system saved: the entries are all there, nothing is reported
// and nothing is rewritten.
TEST_F(PrefsPath, LineEndsByteOrderMarkAndTrailingSpacesReadAsTheSameFormat) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> edit;
    };
    auto eachLine = [](const std::string& text, const std::string& end) {
        std::string out;
        std::size_t pos = 0;
        for (std::size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
            out += text.substr(pos, nl - pos) + end;
        return out;
    };
    const Case cases[] = {
        {"CRLF line ends", [&](const std::string& t) { return eachLine(t, "\r\n"); }},
        {"byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
        {"space after the header",
         [](const std::string& t) {
             return t.substr(0, t.find('\n')) + " " + t.substr(t.find('\n'));
         }},
        {"spaces and tabs after every line",
         [&](const std::string& t) { return eachLine(t, " \t\n"); }},
        {"all of them",
         [&](const std::string& t) { return "\xEF\xBB\xBF" + eachLine(t, " \r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Log::instance().sceneStarted();
        const std::string text = c.edit(fmt::encode(kSaved));
        writeText(path(), text);
        Prefs p;
        p.useFile(path());
        EXPECT_EQ(p.getInt("LevelOpen"), 4);
        EXPECT_EQ(p.getInt("myCash"), 500);
        EXPECT_FALSE(p.dirty()) << "an intact file must not be rewritten";
        EXPECT_TRUE(prefsLogLines().empty()) << prefsLogLines().front();
        p.flush();
        EXPECT_EQ(readText(path()), text);
    }
}

// What the store cannot take in whole is never replaced by what it holds: an older game does
// not rewrite a later version's file, and a file that could not be read keeps what it holds.
TEST_F(PrefsPath, ALaterFormatIsReportedOnceAndNeverRewritten) {
    std::string text = fmt::encode(kSaved);
    text.replace(0, text.find('\n'), "haulage-prefs 2");
    writeText(path(), text);
    Prefs p;
    p.useFile(path());
    EXPECT_EQ(p.getInt("LevelOpen"), 4) << "lines that pass their check are read";
    p.setInt("LevelOpen", 6);
    for (int frame = 0; frame < 3; ++frame) p.flush();
    EXPECT_EQ(p.getInt("LevelOpen"), 6) << "progress is kept in memory for the run";
    EXPECT_EQ(readText(path()), text);
    const auto lines = prefsLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("later version"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
}

TEST_F(PrefsPath, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: not possible here
    };
    const Case cases[] = {
        {"no permission to read",
         [](const std::string& p) {
             writeText(p, fmt::encode(kSaved));
             return ::geteuid() != 0 && ::chmod(p.c_str(), 0200) == 0;  // root reads anyway
         }},
        {"larger than a store is ever read",
         [](const std::string& p) {
             writeText(p, fmt::encode(kSaved));
             return ::truncate(p.c_str(), 64 << 20) == 0;  // sparse: no disk used
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Log::instance().sceneStarted();
        const std::string file = path(std::string(c.name) + ".txt");
        if (!c.make(file)) continue;
        const struct stat before = statOf(file);
        Prefs p;
        p.useFile(file);
        p.setInt("steer", 30);
        for (int frame = 0; frame < 3; ++frame) p.flush();
        EXPECT_EQ(p.getInt("steer"), 30);
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_size, before.st_size);
        const auto lines = prefsLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot read"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("left as it is"), std::string::npos) << lines[0];
    }
}

TEST_F(PrefsPath, ARewriteKeepsThePermissionBits) {
    for (const mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        writeText(path(), fmt::encode(kSaved));
        ASSERT_EQ(::chmod(path().c_str(), mode), 0);
        Prefs p;
        p.useFile(path());
        p.setInt("myCash", static_cast<int>(mode));
        p.flush();
        EXPECT_FALSE(p.dirty());
        EXPECT_EQ(statOf(path()).st_mode & 07777, mode);
        EXPECT_EQ(fmt::decode(readText(path())).entries.at("myCash"), static_cast<int>(mode));
    }
}
