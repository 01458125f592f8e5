// Store links, the feedback mail, the ad networks' start-up line and the exit-dialog plug-in:
// each call to the platform with its arguments, in order.
#include "ServicesFixture.h"
#include "common/PrefKeys.h"
#include "host/core/Scene.h"
#include "host/prefs/Prefs.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkID_Android.h"
#include "services/ExitDialog.h"

namespace services_test {
namespace {

using host::PlatformCall;
using LinksTest = ServicesTest;

// The count is asserted before calls[0] is read, since indexing an empty list is undefined. Fields
// not named in the expected call keep their defaults.
void expectOpened(const std::vector<PlatformCall>& calls, const std::string& url) {
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (PlatformCall{.kind = "url.open", .name = url}));
}

// The address is the MORE_APPS_URL setting from good.json, passed on as it stands: the plus sign
// in Example+Games must not be encoded a second time.
TEST_F(LinksTest, MoreAppsOpensTheDeveloperPageUnchanged) {
    AdNetwork::moreAppsLink();
    expectOpened(calls(), "https://store.example.org/store/apps/developer?id=Example+Games");
}

// The expected address starts with the STORE_URL setting and carries PACKAGE_NAME as its id, so a
// change to either value in good.json must be made here too.
TEST_F(LinksTest, RateUsOpensThisAppsStorePage) {
    AdNetwork::rateUsLink();
    expectOpened(calls(),
                 "https://store.example.org/store/apps/details?id=com.example.trucks&hl=en");
}

TEST_F(LinksTest, FeedbackMailGoesToTheMailPluginWithItsFourTextsInOrder) {
    AdNetwork::SendFeedbackMail();
    const auto& c = calls();
    // The indexed checks below need all three calls, so a different count ends the test here.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0],
              (PlatformCall{.kind = "java.class", .name = "com.vod.emailcompose.EmailActivity"}));
    // This call is compared field by field because its handle is not known beforehand. The next
    // check then requires the same handle, which shows that sendEmail goes to the object that
    // instance returned.
    EXPECT_EQ(c[1].kind, "java.callStatic");
    EXPECT_EQ(c[1].name, "com.vod.emailcompose.EmailActivity");
    EXPECT_EQ(c[1].method, "instance");
    // The four texts are the settings EMAIL_SUBJECT, PACKAGE_NAME, EMAIL_VERSION and EMAIL_ID, in
    // that order.
    EXPECT_EQ(c[2], (PlatformCall{.kind = "java.call",
                                  .handle = c[1].handle,
                                  .name = "com.vod.emailcompose.EmailActivity",
                                  .method = "sendEmail",
                                  .args = {"Truck Test", "com.example.trucks", "1 , 1.0",
                                           "mail@example.org"}}));
}

TEST_F(LinksTest, OperationsAreBoundForSceneData) {
    host::Scene scene("menu", 0);
    host::Object& o = scene.createObject("links");
    o.addComponent<AdNetwork>();
    // Scene data names its operations by text, so renaming a method without its binding shows up
    // here. sendMessage returns 1 when the one component on the object answers to the name.
    for (const char* m : {"moreAppsLink", "rateUsLink", "SendFeedbackMail", "loadAdNetwork"})
        EXPECT_EQ(o.sendMessage(m), 1) << m;
    // loadAdNetwork adds nothing to the count: 1 + 1 + 3 + 0 = 5.
    EXPECT_EQ(calls().size(), 5u);  // two addresses, three Java calls
}

struct AdFlagCase {
    host::Platform platform;
    int adFlag;  // -1: absent
    bool logs;
};
// GoogleTest finds this function by argument lookup and uses it to print the case when a test
// fails.
void PrintTo(const AdFlagCase& c, std::ostream* os) {
    *os << host::platformName(c.platform) << ", ad_flag " << c.adFlag;
}

class LoadAdNetworksTest : public ServicesTest, public ::testing::WithParamInterface<AdFlagCase> {};

TEST_P(LoadAdNetworksTest, ReportsInitialisedOnAndroidUnlessTheFlagIsTwo) {
    const AdFlagCase& c = GetParam();
    host::input().setPlatform(c.platform);
    // For -1 the preference is not written at all, so that case runs with no stored flag; 0 is a
    // real value and is stored.
    if (c.adFlag >= 0) host::prefs().setInt(PrefKeys::ad_flag, c.adFlag);
    AdNetwork::loadAdNetwork();
    // The trailing space is part of the expected line.
    EXPECT_EQ(gameLines(), c.logs ? std::vector<std::string>{"Adnetworks Initialized "}
                                  : std::vector<std::string>{});
    EXPECT_TRUE(calls().empty());
}

// On Android the values 1 and 3 on either side show that 2 alone is special, not everything from 2
// upwards. The Desktop and IPhone cases do not use 2, so their silence comes from the platform and
// not from the flag.
INSTANTIATE_TEST_SUITE_P(Cases, LoadAdNetworksTest,
                         ::testing::Values(AdFlagCase{host::Platform::Android, -1, true},
                                           AdFlagCase{host::Platform::Android, 1, true},
                                           AdFlagCase{host::Platform::Android, 2, false},
                                           AdFlagCase{host::Platform::Android, 3, true},
                                           AdFlagCase{host::Platform::Desktop, -1, false},
                                           AdFlagCase{host::Platform::IPhone, 0, false}));

using ExitDialogTest = ServicesTest;

TEST_F(ExitDialogTest, OnAndroidMakesThePluginAndAsksForTheDialog) {
    host::input().setPlatform(host::Platform::Android);
    host::JavaClass exitClass;
    host::JavaObject exitObject;
    // create fills both arguments, which the caller owns. The checks below compare the recorded
    // handles with exitObject, so the object handed back must be the one that was asked for the
    // dialog.
    EXPECT_TRUE(ExitDialog::create(exitClass, exitObject));
    const auto& c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0],
              (PlatformCall{.kind = "java.class", .name = "com.corvane.exitdialog.MainActivity"}));
    EXPECT_EQ(c[1], (PlatformCall{.kind = "java.callStatic",
                                  .handle = exitObject.handle(),
                                  .name = "com.corvane.exitdialog.MainActivity",
                                  .method = "instance"}));
    EXPECT_EQ(c[2], (PlatformCall{.kind = "java.call",
                                  .handle = exitObject.handle(),
                                  .name = "com.corvane.exitdialog.MainActivity",
                                  .method = "CreateExitDialog"}));
    EXPECT_EQ(exitClass.className(), "com.corvane.exitdialog.MainActivity");
    EXPECT_FALSE(exitObject.isNull());
}

TEST_F(ExitDialogTest, ElsewhereDoesNothing) {
    host::JavaClass exitClass;
    host::JavaObject exitObject;
    // The platform stays as the fixture's reset leaves it. The false result goes with an object
    // that is still null, so a caller can tell that there is no plug-in to talk to.
    EXPECT_FALSE(ExitDialog::create(exitClass, exitObject));
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(exitObject.isNull());
}

}  // namespace
}  // namespace services_test
