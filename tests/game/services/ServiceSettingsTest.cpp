// The settings file: where it is found, what a good one fills in, and how a missing, malformed
// or partly wrong file is reported and leaves the settings empty without stopping the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "host/scene/SceneManager.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkID_Android.h"
#include "services/AdRequestScript.h"

namespace services_test {
namespace {

using SettingsTest = ServicesTest;

// Gathers the nine settings from the two classes that hold them as statics. The good-file test
// compares them by position, so the order here must match its list. A setting left out of this
// list escapes the checks for emptiness.
std::vector<std::string> allSettings() {
    return {AdNetworkID_Android::AD_MOB_ID,
            AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID,
            AdNetworkID_Android::appId,
            AdNetworkID_Android::PACKAGE_NAME,
            AdNetworkID_Android::MORE_APPS_URL,
            AdNetworkID_Android::EMAIL_VERSION,
            AdNetwork::EMAIL_SUBJECT,
            AdNetwork::EMAIL_ID,
            AdNetwork::STORE_URL};
}

TEST_F(SettingsTest, AGoodFileFillsEverySettingQuietly) {
    // Nothing is loaded here: the fixture's SetUp has already read good.json, and these are the
    // values it left.
    EXPECT_EQ(allSettings(),
              (std::vector<std::string>{
                  "pub-1111111111111111/2222222222", "pub-1111111111111111/3333333333",
                  "pub-1111111111111111~4444444444", "com.example.trucks",
                  "https://store.example.org/store/apps/developer?id=Example+Games", "1 , 1.0",
                  "Truck Test", "mail@example.org", "https://store.example.org/"}));
    EXPECT_TRUE(linesStartingWith("services: ").empty());
}

TEST_F(SettingsTest, TheShippedPlaceholdersAreCompleteAndOfTheRightForm) {
    // SetUp has loaded good.json, so without this reset ensureLoaded would keep those values and
    // the shipped file would go unread.
    ServiceSettings::reset();
    const std::filesystem::path shipped =
        std::filesystem::path(HAULAGE_SOURCE_DIR) / "scenes" / "settings.json";
    EXPECT_EQ(ServiceSettings::locate(), shipped);  // no variable, no ladder
    ServiceSettings::ensureLoaded();
    // The whole log is printed on failure, so the report naming the faulty key can be read from
    // the test output.
    EXPECT_TRUE(linesStartingWith("services: ").empty()) << ::testing::PrintToString(lines);
    for (const std::string& v : allSettings()) EXPECT_FALSE(v.empty());
    EXPECT_EQ(AdNetworkID_Android::EMAIL_VERSION, "1 , 1.0");
}

TEST_F(SettingsTest, WrongKeysAreReportedOneByOne) {
    const std::string file = servicesFixture("partial.json");
    // load returns true although six settings are rejected: the result tells whether the file
    // could be used, and bad keys are only logged.
    EXPECT_TRUE(ServiceSettings::load(file));
    // The reports come in a fixed order, with the unknown key last. A misspelt key gives two
    // lines: STORE_URL is missing, and STORE_URLS is unknown. The banner unit fails because 22222
    // has five digits where ten are needed.
    EXPECT_EQ(
        linesStartingWith("services: "),
        (std::vector<std::string>{
            "services: " + file +
                ": /AD_MOB_ID: \"pub-1111111111111111/22222\" is "
                "not a publisher number, '/', a ten-digit unit number; it stays empty",
            "services: " + file + ": /AD_MOB_INTERSTITIAL_ID: expected a text; it stays empty",
            "services: " + file +
                ": /PACKAGE_NAME: \"trucks\" is not a reverse-domain name "
                "such as com.example.game; it stays empty",
            "services: " + file +
                ": /MORE_APPS_URL: \"store.example.org/dev\" is not an "
                "http or https address; it stays empty",
            "services: " + file + ": /EMAIL_ID: \"nobody\" is not a mail address; it stays empty",
            "services: " + file + ": /STORE_URL: missing; it stays empty",
            "services: " + file + ": /STORE_URLS: unknown setting; ignored"}));
    // A value that fails its check is not used, no more than a missing one.
    EXPECT_EQ(AdNetworkID_Android::AD_MOB_ID, "");
    // SetUp had filled this from good.json, so an empty text shows that a rejected value also
    // clears the one loaded before it.
    EXPECT_EQ(AdNetworkID_Android::PACKAGE_NAME, "");
    EXPECT_EQ(AdNetworkID_Android::MORE_APPS_URL, "");
    EXPECT_EQ(AdNetwork::EMAIL_ID, "");
    EXPECT_EQ(AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID, "");
    EXPECT_EQ(AdNetwork::STORE_URL, "");
    // One bad key does not discard the rest; this well-formed value from the same file is kept.
    EXPECT_EQ(AdNetworkID_Android::appId, "pub-1111111111111111~4444444444");
}

TEST_F(SettingsTest, AnAddressOfTheWrongFormNeverReachesTheOpener) {
    const std::string file = servicesFixture("mailto.json");
    EXPECT_TRUE(ServiceSettings::load(file));
    EXPECT_EQ(linesStartingWith("services: "),
              std::vector<std::string>{"services: " + file +
                                       ": /MORE_APPS_URL: \"mailto:x@y.z?attach=/etc/passwd\" "
                                       "is not an http or https address; it stays empty"});
    AdNetwork::moreAppsLink();
    // The check holds whether the opener is called with an empty address or not called at all;
    // what matters is that the rejected text appears in no call.
    for (const host::PlatformCall& c : calls())
        EXPECT_EQ(c.name.find("mailto:"), std::string::npos) << c.describe();
}

struct BrokenCase {
    const char* name;
    const char* file;
    // The start of the report after the file name; the rest of the line is left open, so a case
    // need not spell out the full detail.
    const char* problem;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSettingsTest : public ServicesTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingsTest, IsReportedAndEverySettingIsEmpty) {
    const std::string file =
        GetParam().file[0] == '/' ? std::string(GetParam().file) : servicesFixture(GetParam().file);
    EXPECT_FALSE(ServiceSettings::load(file));
    auto reports = linesStartingWith("services: ");
    // One broken file gives a single report, not one for each setting. The assertion also protects
    // the reads of reports[0] below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("services: " + file + ": " + GetParam().problem, 0), 0u)
        << reports[0];
    EXPECT_NE(reports[0].find("the ad, store and mail settings are empty"), std::string::npos);
    // The good values from SetUp must be gone, so a failed load empties the settings instead of
    // keeping the earlier ones.
    for (const std::string& v : allSettings()) EXPECT_EQ(v, "");

    // The game runs on: the ads go out with an empty unit, the links are refused by the opener.
    AdRequestScript::RequestBanner();
    AdNetwork::rateUsLink();
    // The first recorded call is the banner's, so the failed load itself made no platform call.
    EXPECT_EQ(calls().front().kind, "banner.create");
    EXPECT_EQ(calls().front().name, "");
}

// The first three files fail before their content is looked at; the others fail at the root of the
// JSON, written as "/". The device must be refused by its kind, because reading /dev/zero never
// reaches an end. The names become test name suffixes, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsTest,
    ::testing::Values(
        BrokenCase{"missing", "no-such-settings.json", "cannot be read"},
        BrokenCase{"folder", "ladder", "cannot be read (a folder, not a regular file)"},
        BrokenCase{"device", "/dev/zero", "cannot be read (a device, not a regular file)"},
        BrokenCase{"malformed", "malformed.json", "/: malformed JSON"},
        BrokenCase{"nul_after_the_object", "nul_after.json", "/: malformed JSON (a NUL byte"},
        BrokenCase{"not_an_object", "list.json", "/: expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid JSON, but a megabyte past any settings file: not read at all, rather than held whole.
TEST_F(SettingsTest, AFileFarLargerThanSettingsIsNotRead) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("haulage-settings-" + std::to_string(::getpid()));
    {
        // The stream lives in its own block so that it is flushed and closed before load looks at
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << std::ifstream(servicesFixture("good.json"), std::ios::binary).rdbuf();
        // JSON allows trailing spaces, so the content stays valid and only the size can be the
        // reason for refusal. The padding alone equals the limit of 1048576 bytes, and the copied
        // settings push the file past it.
        out << std::string(ServiceSettings::kFileLimit, ' ');
    }
    EXPECT_FALSE(ServiceSettings::load(file));
    // The file is removed before the remaining checks, so it does not stay behind whatever they
    // find.
    std::filesystem::remove(file);
    EXPECT_EQ(linesStartingWith("services: "),
              std::vector<std::string>{"services: " + file.string() +
                                       ": cannot be read (larger than 1048576 bytes); the ad, "
                                       "store and mail settings are empty"});
    for (const std::string& v : allSettings()) EXPECT_EQ(v, "");
}

TEST_F(SettingsTest, ReadOnceAtFirstUseFromTheVariable) {
    // Forgets the good.json load from SetUp, so that the next use of a setting has to find and
    // read a file again.
    ServiceSettings::reset();
    setenv("HAULAGE_SETTINGS", servicesFixture("good.json").c_str(), 1);
    AdRequestScript::RequestInterstitial();  // the first use reads the file
    EXPECT_EQ(calls().front().name, "pub-1111111111111111/3333333333");
    // partial.json has no STORE_URL, so a second reading would empty that setting and log reports.
    // Both are checked below.
    setenv("HAULAGE_SETTINGS", servicesFixture("partial.json").c_str(), 1);
    ServiceSettings::ensureLoaded();
    EXPECT_EQ(AdNetwork::STORE_URL, "https://store.example.org/");  // not read again
    EXPECT_TRUE(linesStartingWith("services: ").empty());
}

TEST_F(SettingsTest, AMissingFileNamedByTheVariableIsReportedOnce) {
    ServiceSettings::reset();
    const std::string file = servicesFixture("absent.json");
    setenv("HAULAGE_SETTINGS", file.c_str(), 1);
    ServiceSettings::ensureLoaded();
    // A failed attempt counts as the one reading: neither this call nor the link below tries the
    // file again, so the report appears once.
    ServiceSettings::ensureLoaded();
    AdNetwork::moreAppsLink();
    EXPECT_EQ(linesStartingWith("services: "),
              std::vector<std::string>{"services: " + file +
                                       ": cannot be read (No such file or directory); the "
                                       "ad, store and mail settings are empty"});
}

TEST_F(SettingsTest, TheFileNextToTheLadderComesBeforeTheShippedOne) {
    ServiceSettings::reset();
    // The ladder must be loaded before locate is called, since its folder is where the search
    // looks. SetUp has cleared the variable, so that does not decide the result.
    ASSERT_TRUE(host::scenes().loadLadder(servicesFixture("ladder/ladder.json")).empty());
    EXPECT_EQ(ServiceSettings::locate(),
              std::filesystem::path(servicesFixture("ladder")) / "settings.json");
    ServiceSettings::ensureLoaded();
    // This subject differs from the "Truck Test" of good.json, so it shows which file was really
    // read.
    EXPECT_EQ(AdNetwork::EMAIL_SUBJECT, "Ladder Folder");
}

}  // namespace
}  // namespace services_test
