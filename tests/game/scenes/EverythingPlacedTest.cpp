// Every behaviour type the game registers stands in at least one shipped scene, and every method
// it offers to buttons is bound by at least one: a behaviour no player meets is not yet part of
// the game. The few that stay unplaced are listed below, each with its reason.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "ShippedScenes.h"
#include "host/core/Object.h"

namespace shipped_test {
namespace {

struct Excuse {
    std::vector<std::string> names;  // types, or methods as "Type.method"
    const char* reason;
};

// Types that no shipped scene needs to place.
const std::vector<Excuse> kUnplacedTypes = {
    {{"MeshCollider", "SphereCollider", "TerrainCollider"},
     "colliders the runtime offers level designers; the game's own shapes are boxes and capsules"},
};

// Methods that no shipped scene needs to bind to a widget.
const std::vector<Excuse> kUnboundMethods = {
    {{"GameDialogs.ShowAdd", "GameDialogs.Dia_Success", "GameDialogs.Dia_Failed",
      "GameDialogs.Dia_TimesUp", "GameDialogs.DisableVehControls"},
     "the missions and the countdown end a level through these in code; the dialogs' buttons "
     "bind the Btn_ methods"},
    {{"AdRequestScript.RequestInterstitial", "AdRequestScript.ShowInterstitial"},
     "the dialog host asks for the interstitial at every level start and every dialog shows it"},
    {{"AdNetwork.moreAppsLink", "AdNetwork.SendFeedbackMail", "mainmenu.openQuitDialog",
      "mainmenu.closeQuitDialog"},
     "the main menu's 3D buttons and the back key reach these through mainmenu's own tap test"},
    {{"VehicleController.ChangeCar", "CarController.Default"},
     "the excavator's dig hands over to the dumper through these"},
    {{"CarController.ApplyBreaks"},
     "the answer to the ApplyBreaks message, which the Brakes button has VehicleController send"},
    {{"CarController.stopAllSounds"}, "the same as SoundStop, which the Park button binds"},
    {{"TimeController.OnApplicationPause"},
     "the window sends it when the game goes to the background"},
    {{"frontRaycast.Dead", "leftRaycast.Dead", "rightRaycast.Dead", "topRaycas.Dead",
      "bottomRaycast.Dead"},
     "each crash sensor calls it when its own ray meets an obstacle"},
    {{"CharterScript.Move", "FollowCamera.follow", "FollowCamera.snap", "AudioSource.play",
      "AudioSource.stop"},
     "steps of the path walker, the follow camera and the sound source, for messages and "
     "scripts"},
};

bool excused(const std::vector<Excuse>& list, const std::string& name) {
    for (const Excuse& e : list)
        for (const std::string& n : e.names)
            if (n == name) return true;
    return false;
}

// The calls bound to widget events are written {"object", "component", "method"}.
void collectCalls(const host::Json& v, std::set<std::string>& out) {
    if (v.is_array()) {
        for (const auto& e : v) collectCalls(e, out);
    } else if (v.is_object()) {
        auto c = v.find("component");
        auto m = v.find("method");
        if (c != v.end() && m != v.end() && c->is_string() && m->is_string())
            out.insert(c->get<std::string>() + "." + m->get<std::string>());
    }
}

class EverythingPlacedTest : public ShippedScenes {
  protected:
    // Every scene of every shipped ladder, its components and the calls its widgets bind.
    void survey() {
        for (const std::string& ladder : shippedLadders()) {
            loadShippedLadder(ladder);
            const int count = host::scenes().ladder().count();
            for (int index = 0; index < count; ++index) {
                const std::string file = host::scenes().ladder().at(index)->file.string();
                if (!files_.insert(file).second) continue;
                SCOPED_TRACE(file);
                open(index);
                for (host::Object* o : scene().allObjects()) {
                    for (const auto& c : o->components()) {
                        placed_.insert(c->typeName());
                        const host::ComponentType* t = host::Registry::instance().typeOf(*c);
                        if (!t) continue;
                        for (const host::FieldBinding& f : t->fields)
                            collectCalls(f.get(*c), bound_);
                    }
                }
            }
        }
    }

    std::set<std::string> files_, placed_, bound_;
};

TEST_F(EverythingPlacedTest, EveryRegisteredTypeAndButtonMethodIsInAShippedScene) {
    survey();
    ASSERT_GT(files_.size(), 20u);
    for (const host::ComponentType* t : host::Registry::instance().all()) {
        if (excused(kUnplacedTypes, t->name)) {
            EXPECT_EQ(placed_.count(t->name), 0u)
                << t->name << " is placed now: take it off the list of unplaced types";
        } else {
            EXPECT_EQ(placed_.count(t->name), 1u) << t->name << " is placed in no shipped scene";
        }
        for (const host::MethodBinding& m : t->methods) {
            const std::string call = t->name + "." + m.name;
            if (excused(kUnboundMethods, call)) {
                EXPECT_EQ(bound_.count(call), 0u)
                    << call << " is bound now: take it off the list of unbound methods";
            } else {
                EXPECT_EQ(bound_.count(call), 1u) << call << " is bound by no shipped scene";
            }
        }
    }
    // Each excuse names something the game still registers.
    for (const Excuse& e : kUnplacedTypes)
        for (const std::string& name : e.names)
            EXPECT_NE(host::Registry::instance().find(name), nullptr) << name << ": " << e.reason;
    for (const Excuse& e : kUnboundMethods) {
        for (const std::string& call : e.names) {
            const auto dot = call.find('.');
            const host::ComponentType* t = host::Registry::instance().find(call.substr(0, dot));
            EXPECT_TRUE(t && t->method(call.substr(dot + 1))) << call << ": " << e.reason;
        }
    }
}

}  // namespace
}  // namespace shipped_test
