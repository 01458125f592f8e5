// The vehicle shop: the lock of the second vehicle at the price, the arrows without wrap, the
// select button and the back key, and the "choice" it writes every frame.
#include <climits>
#include <string>

#include "common/PrefKeys.h"
#include "construction/excavatorselectionscript.h"
#include "host/prefs/Prefs.h"
#include "host/render/TextMesh.h"
#include "support/SceneRun.h"

namespace {

// Runs the shop scene one frame at a time with a chosen cash amount and checks what the script
// leaves behind. The cash goes into the preferences before the scene opens, touches and keys go in
// through the scene runner, and results are read from the script, the active objects, the sign
// texts, the log and the scene index. The vehicle number changes in the arrow's own frame, while
// bus, sel and the models follow one frame later, so checks depend on how many frames have run.
constexpr int kShop = 1;

class ShopTest : public testing_support::SceneRun {
  protected:
    ShopTest() : SceneRun("construction/shop") {}

    void openShop(int cash) {
        host::prefs().setInt(PrefKeys::myCash, cash);
        open(kShop);
        // One update has to run before a test looks, because the signs, bus and sel are checked
        // straight after this helper.
        frame();
    }
    excavatorselectionscript& shop() { return component<excavatorselectionscript>("shop"); }
    std::string text(const std::string& path) { return component<host::TextMesh>(path).text; }
    // The second vehicle on display, seen from the frame after the arrow tap.
    void showSecond() {
        tap("buttons/left");
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_EQ(shop().exnumber, 2);
    }
    int index() { return host::scenes().currentIndex(); }
};

TEST_F(ShopTest, OpensOnTheFirstVehicleWithTheCash) {
    openShop(1234);
    EXPECT_EQ(text("signs/total"), "Total Score: 1234 $");
    EXPECT_EQ(shop().exnumber, 1);
    EXPECT_EQ(excavatorselectionscript::bus, 1);
    EXPECT_TRUE(excavatorselectionscript::sel);
    EXPECT_TRUE(active("models/yellow"));
    for (const char* hidden :
         {"models/red", "models/three", "models/four", "signs/locked", "signs/price"})
        EXPECT_FALSE(active(hidden)) << hidden;
    // An unlocked vehicle shows a single space as its price, not an empty string.
    EXPECT_EQ(text("signs/price/text"), " ");
    EXPECT_TRUE(logged("update"));
    EXPECT_TRUE(logged("left click1xx"));
}

TEST_F(ShopTest, ChoiceIsWrittenEveryFrame) {
    host::prefs().setInt(PrefKeys::choice, 0);
    openShop(0);
    EXPECT_EQ(host::prefs().getInt(PrefKeys::choice), 1);
    // Overwriting the 1 with 4 between two frames proves the value is written again on a later
    // frame, not just once at start.
    host::prefs().setInt(PrefKeys::choice, 4);
    frame();
    EXPECT_EQ(host::prefs().getInt(PrefKeys::choice), 1);
}

struct LockCase {
    int cash;
    bool locked;
};

// Runs the lock test once for each cash value in the list below.
class ShopLockTest : public ShopTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ShopLockTest, TheSecondVehicleUnlocksAtThePrice) {
    openShop(GetParam().cash);
    showSecond();
    EXPECT_TRUE(active("models/red"));
    EXPECT_FALSE(active("models/yellow"));
    EXPECT_EQ(excavatorselectionscript::bus, 2);
    EXPECT_TRUE(logged("left click2yy"));
    EXPECT_EQ(active("signs/locked"), GetParam().locked);
    EXPECT_EQ(active("signs/price"), GetParam().locked);
    EXPECT_EQ(text("signs/price/text"), GetParam().locked ? "Price: 2500 $" : " ");
    EXPECT_EQ(excavatorselectionscript::sel, !GetParam().locked);

    tap("buttons/select");
    // Select on a locked vehicle leaves the scene index at 1; on an unlocked one it moves on to 2.
    EXPECT_EQ(index(), GetParam().locked ? kShop : kShop + 1);
    EXPECT_EQ(host::prefs().getInt(PrefKeys::myCash), GetParam().cash);  // never spent
}

// 2499 and 2500 sit on either side of the price, so having exactly the price is enough. The
// extremes check that a huge or negative amount still compares correctly.
INSTANTIATE_TEST_SUITE_P(Cash, ShopLockTest,
                         ::testing::Values(LockCase{2499, true}, LockCase{2500, false},
                                           LockCase{0, true}, LockCase{INT_MAX, false},
                                           LockCase{-5, true}));

TEST_F(ShopTest, TheFirstVehicleIsAlwaysSelectable) {
    openShop(0);
    tap("buttons/select");
    EXPECT_EQ(index(), kShop + 1);
}

TEST_F(ShopTest, ArrowsDoNotWrap) {
    openShop(0);
    tap("buttons/right");  // already on vehicle 1
    EXPECT_EQ(shop().exnumber, 1);
    // The right arrow at the first vehicle is silent, unlike the left arrow at the second, which
    // still logs.
    EXPECT_FALSE(loggedPrefix("rite click"));
    showSecond();
    EXPECT_TRUE(logged("left click1"));
    tap("buttons/left");  // already on vehicle 2: only the log line
    EXPECT_EQ(shop().exnumber, 2);
    EXPECT_TRUE(logged("left click2"));
    tap("buttons/right");
    EXPECT_EQ(shop().exnumber, 1);
    EXPECT_TRUE(logged("rite click2"));
    frame();
    EXPECT_TRUE(active("models/yellow"));
    EXPECT_FALSE(active("models/red"));
}

// The lock and the display follow an arrow from the next frame: in the arrow's own frame the
// first vehicle is still shown and selectable.
TEST_F(ShopTest, AnArrowTakesEffectInTheNextFrame) {
    openShop(0);
    // Only the start of the touch is sent, so the state can be checked between the two frames of a
    // tap: exnumber is already 2 while bus is still 1.
    frame([&](host::Input& in) {
        in.setTouch(0, host::TouchPhase::Began, screenOf("buttons/left"));
    });
    EXPECT_EQ(shop().exnumber, 2);
    EXPECT_EQ(excavatorselectionscript::bus, 1);
    EXPECT_TRUE(excavatorselectionscript::sel);
    EXPECT_TRUE(active("models/yellow"));
    frame([&](host::Input& in) {
        in.setTouch(0, host::TouchPhase::Ended, screenOf("buttons/left"));
    });
    // With 0 cash against a price of 2500, the second frame locks the vehicle.
    EXPECT_FALSE(excavatorselectionscript::sel);
    EXPECT_TRUE(active("signs/locked"));
}

TEST_F(ShopTest, TapsElsewhereOnlyLogTheirName) {
    openShop(0);
    tap("backdrop");
    EXPECT_TRUE(logged("backdrop"));
    EXPECT_EQ(shop().exnumber, 1);
    EXPECT_EQ(index(), kShop);
}

TEST_F(ShopTest, TheBackKeyReturnsOnAndroidOnly) {
    openShop(0);
    backKey();
    EXPECT_EQ(index(), kShop);
    // The platform changes while the scene is open, so the script must look at it when the key is
    // pressed, not remember it from the start.
    host::input().setPlatform(host::Platform::Android);
    backKey();
    EXPECT_EQ(index(), kShop - 1);
}

TEST_F(ShopTest, AShopFirstInTheLadderReportsTheBackKeyInsteadOfLoading) {
    host::input().setPlatform(host::Platform::Android);
    // Opened at index 0, the scene before it would be 0 - 1 = -1, which is reported while the
    // index stays at 0.
    openFile("shop.json", 0);
    frame();
    backKey();
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(logged(
        "scene: shop.json: shop: excavatorselectionscript cannot load scene index -1: the ladder "
        "has scenes 0 to 2"));
}

}  // namespace
