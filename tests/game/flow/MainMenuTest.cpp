// The main menu: the ads start in order, taps act by the hit collider's name, and the quit
// confirmation opens from the back key (Android only) or the exit button and closes on "No".
#include <string>

#include "MenuFlowSupport.h"
#include "flow/mainmenu.h"
#include "host/physics/Collider.h"
#include "services/AdNetworkID_Android.h"
#include "services/AdRequestScript.h"
#include "services/ServiceSettings.h"

namespace {

using menu_test::MenuFlowTest;

class MainMenuTest : public MenuFlowTest {
  protected:
    void SetUp() override {
        MenuFlowTest::SetUp();
        ServiceSettings::ensureLoaded();
        AdNetworkID_Android::appId = "pub-0000000000000000~1111111111";
        AdNetworkID_Android::MORE_APPS_URL = "https://store.example/dev?id=maker";
        open(0);
    }
    bool dialogShown() { return at("dialogexit").activeSelf(); }
    // The colliders of play, more apps, feedback and exit, in that order.
    std::vector<bool> buttonColliders() {
        std::vector<bool> out;
        for (const char* b :
             {"buttons/play", "buttons/moreapps", "buttons/feedback", "buttons/exit"})
            out.push_back(component<host::BoxCollider>(b).enabled());
        return out;
    }
    int callsOf(const std::string& kind, const std::string& name) {
        int n = 0;
        for (const host::PlatformCall& c : calls())
            if (c.kind == kind && c.name == name) ++n;
        return n;
    }
    const std::vector<bool> allOn{true, true, true, true};
    const std::vector<bool> allOff{false, false, false, false};
};

TEST_F(MainMenuTest, StartInitialisesTheAdsThenRequestsBannerThenInterstitial) {
    frame();
    std::vector<std::string> kinds;
    for (const host::PlatformCall& c : calls()) kinds.push_back(c.kind);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "ads.initialize");
    EXPECT_EQ(calls().front().name, AdNetworkID_Android::appId);
    auto firstWith = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(firstWith("banner."), 0);
    EXPECT_GT(firstWith("interstitial."), firstWith("banner."));
    EXPECT_NE(AdRequestScript::bannerView, nullptr);
    EXPECT_NE(AdRequestScript::interstitial, nullptr);
}

TEST_F(MainMenuTest, TapsActByTheNameOfTheHitColliderAndLogIt) {
    frame();
    tap("buttons/moreapps");
    EXPECT_TRUE(logged("moreapps"));
    EXPECT_EQ(callsOf("url.open", AdNetworkID_Android::MORE_APPS_URL), 1);

    tap("buttons/feedback");
    EXPECT_TRUE(logged("feedback"));
    EXPECT_EQ(callsOf("java.class", "com.vod.emailcompose.EmailActivity"), 1);

    // The more-apps button is also known by identity, whatever its collider is called.
    at("buttons/moreapps").name = "more apps";
    tapAt(screenOf("buttons/more apps"));
    EXPECT_EQ(callsOf("url.open", AdNetworkID_Android::MORE_APPS_URL), 2);

    // A pointer that only hovers, and a tap on empty sky, do nothing.
    const std::size_t before = lines.size();
    frame([&](host::Input& in) { in.mouseMove(screenOf("buttons/play")); });
    tapAt({5, 5});
    EXPECT_EQ(lines.size(), before);
    EXPECT_EQ(host::scenes().currentIndex(), 0);

    tap("buttons/play");
    EXPECT_TRUE(logged("play"));
    EXPECT_EQ(host::scenes().currentIndex(), 2);
    EXPECT_EQ(host::scenes().currentName(), "LevelSelection");
}

TEST_F(MainMenuTest, BackKeyOpensTheQuitConfirmationOnAndroidOnly) {
    frame();
    releaseKey("escape");  // desktop
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(buttonColliders(), allOn);

    host::input().setPlatform(host::Platform::Android);
    releaseKey("escape");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(buttonColliders(), allOff);

    // Taps now reach only the dialog: where play was, nothing happens.
    tap("buttons/play");
    EXPECT_EQ(host::scenes().currentIndex(), 0);

    tap("dialogexit/No");
    EXPECT_TRUE(logged("No"));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(buttonColliders(), allOn);
    tap("buttons/play");
    EXPECT_EQ(host::scenes().currentIndex(), 2);
}

TEST_F(MainMenuTest, ExitButtonOpensTheConfirmationAndYesQuits) {
    frame();
    tap("buttons/exit");  // on any platform
    EXPECT_TRUE(logged("exit"));
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(buttonColliders(), allOff);
    EXPECT_FALSE(host::scenes().quitRequested());
    tap("dialogexit/Yes");
    EXPECT_TRUE(logged("Yes"));
    EXPECT_TRUE(host::scenes().quitRequested());
}

TEST_F(MainMenuTest, MissingDialogAndButtonsAreReportedOnceAndTheRestStillWorks) {
    frame();
    auto& menu = component<mainmenu>("menu");
    menu.dialogexit.reset();
    menu.fb.reset();
    host::input().setPlatform(host::Platform::Android);
    releaseKey("escape");
    releaseKey("escape");
    EXPECT_EQ(count("scene: mainmenu.json: menu: mainmenu.dialogexit is not set"), 1);
    EXPECT_EQ(count("scene: mainmenu.json: menu: mainmenu.fb is not set"), 1);
    EXPECT_EQ(component<host::BoxCollider>("buttons/play").enabled(), false);
    tap("dialogexit/No");  // the dialog is hidden: its collider is not there to hit
    EXPECT_FALSE(logged("No"));
}

}  // namespace
