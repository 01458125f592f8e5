// The Java bridge where there is no Java: class, static call and instance call are recorded
// in order with their names and arguments, and the handles they return do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "host/platform/JavaBridge.h"

using namespace host;
using platform_test::described;
using platform_test::install;
using platform_test::platformLines;

namespace {

using Strings = std::vector<std::string>;

class JavaBridge : public platform_test::PlatformFixture {};

// The feedback mail and the exit dialog, as the game drives the two plug-ins.
void useBothPlugins() {
    // Making a JavaClass is recorded as a call of its own, so each plug-in accounts for three
    // entries: class, static call, instance call.
    JavaClass mail("com.vod.emailcompose.EmailActivity");
    JavaObject composer = mail.callStatic("instance");
    composer.call("sendEmail", {"Haulage", "com.example.haulage", "1 , 1.0", "a@example.com"});
    JavaClass exitDialog("com.corvane.exitdialog.MainActivity");
    exitDialog.callStatic("instance").call("CreateExitDialog");
}

// The number is the handle of the object a static call returned, repeated by calls on that object.
// Class lines carry none.
const Strings kBothPlugins = {
    "java.class \"com.vod.emailcompose.EmailActivity\"",
    "java.callStatic #1 \"com.vod.emailcompose.EmailActivity\" instance()",
    "java.call #1 \"com.vod.emailcompose.EmailActivity\" sendEmail(\"Haulage\", "
    "\"com.example.haulage\", \"1 , 1.0\", \"a@example.com\")",
    "java.class \"com.corvane.exitdialog.MainActivity\"",
    "java.callStatic #2 \"com.corvane.exitdialog.MainActivity\" instance()",
    "java.call #2 \"com.corvane.exitdialog.MainActivity\" CreateExitDialog()",
};

TEST_F(JavaBridge, RecordsClassMethodAndArgumentsInOrder) {
    auto& headless = install<HeadlessPlatform>();
    useBothPlugins();
    EXPECT_EQ(described(headless.calls()), kBothPlugins);

    // Entry 2 is the first plug-in's instance call, after its class and static call; entry 5 is
    // the second plug-in's, made without arguments.
    const auto& send = headless.calls().at(2);
    EXPECT_EQ(send.kind, "java.call");
    EXPECT_EQ(send.name, "com.vod.emailcompose.EmailActivity");
    EXPECT_EQ(send.method, "sendEmail");
    EXPECT_EQ(send.args, (Strings{"Haulage", "com.example.haulage", "1 , 1.0", "a@example.com"}));
    EXPECT_TRUE(headless.calls().at(5).args.empty());
}

TEST_F(JavaBridge, DesktopRecordsAndLogsEachCall) {
    auto& desktop = install<DesktopPlatform>(platform_test::RecordingLauncher{}.launcher());
    useBothPlugins();
    EXPECT_EQ(described(desktop.calls()), kBothPlugins);
    // The log must hold the same lines as the recorded calls, in the same order.
    EXPECT_EQ(platformLines(), kBothPlugins);
}

TEST_F(JavaBridge, StaticCallsReturnDistinctInertObjects) {
    install<HeadlessPlatform>();
    JavaClass cls("com.corvane.exitdialog.MainActivity");
    JavaObject a = cls.callStatic("instance");
    JavaObject b = cls.callStatic("instance");
    EXPECT_FALSE(a.isNull());
    // Two identical static calls still give two objects, each with its own handle.
    EXPECT_NE(a.handle(), b.handle());
    EXPECT_EQ(a.className(), "com.corvane.exitdialog.MainActivity");
    // The object remembers the serial of the services that made it, which is how a call can tell
    // that they have since been replaced.
    EXPECT_EQ(a.owner(), platform().serial());
}

TEST_F(JavaBridge, NullAndStaleObjectsDoNothingButSaySo) {
    auto& first = install<HeadlessPlatform>();
    JavaObject none;
    none.call("CreateExitDialog");
    // A call on a null object is still recorded, but with no handle or class to name; only the log
    // line says the object was null.
    EXPECT_EQ(described(first.calls()), Strings{"java.call CreateExitDialog()"});
    EXPECT_EQ(platformLines().back(), "java.call CreateExitDialog on a null object");

    JavaObject old = JavaClass("com.corvane.exitdialog.MainActivity").callStatic("instance");
    // Installing a second back end makes the object above stale. Unlike the null case, its call is
    // not recorded at all, only logged as ignored.
    auto& second = install<HeadlessPlatform>();
    old.call("CreateExitDialog");
    EXPECT_TRUE(second.calls().empty());
    EXPECT_EQ(platformLines().back(),
              "java.call com.corvane.exitdialog.MainActivity.CreateExitDialog ignored: the "
              "object belongs to replaced platform services");
}

}  // namespace
