// The lives of a driven vehicle: crashes cost one of five lives (shown as icons hidden from
// life5 down), the fifth crash or running over a pedestrian fails the level 4.01 s later, and a
// struck traffic car stops for 5 s. TruckWorking, CarsWorking1 and PizzaCarWorking carry it;
// each configures the few points where they differ with a CarrierRules.
#pragma once

#include <array>
#include <cstddef>

#include "flow/SceneSwitches.h"
#include "host/audio/AudioClip.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"

class CharterScript;
class LevelReport;

// Where the carriers differ; everything else about their lives is the same.
struct CarrierRules {
    const char* exemptTag = "Boy";  // besides "Ground" and "Destination": costs no life
    bool logLifeEachFrame = false;  // "My Life is <count>" every frame
    bool freezeOnStrike = true;     // a pedestrian strike makes the vehicle kinematic at once
    bool vibrateAfterFreeze = false;
    transport::FieldSlot strikeCamera =
        nullptr;  // follow camera switched off at a strike; none when null
    transport::FieldSlot dialogHost = nullptr;          // null: the object tagged "MainCamera"
    std::array<transport::FieldSlot, 5> failButtons{};  // hidden by LevelFail, in order
    transport::FieldSlot failFreeze =
        nullptr;                 // its rigid body frozen by LevelFail; none when null
    bool failHidesPanel = true;  // LevelFail switches `lifes` off
};

class LivesCarrier : public host::Behaviour {
  public:
    static constexpr int kLives = 5;
    static constexpr float kFailDelay = 0.01f;    // before the controls go
    static constexpr float kFailDialogDelay = 4;  // then until the failure dialog
    static constexpr float kTrafficRestart = 5;

    host::Ref<host::Object> life1, life2, life3, life4, life5;
    host::Ref<host::Object> lifes;  // the panel of the icons (the truck's, on CarsWorking1)
    host::Ref<host::Object> tc1, tc2, tc3, tc4, tc5, tc6, tc7, tc8, tc9, tc10;
    host::ClipRef hitsound;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const host::Collision& collision) override;

    host::Routine LevelFail();
    host::Routine AgainBlue2();
    host::Routine AgainBlue1();
    host::Routine AgainYellow1();
    host::Routine AgainRed1();
    host::Routine AgainPurple1();
    host::Routine AgainPurple2();
    host::Routine AgainBlue();
    host::Routine AgainYellow();
    host::Routine AgainRed();
    host::Routine AgainPurple();

    int crashCount() const { return *count_; }
    const CarrierRules& rules() const { return rules_; }

  protected:
    LivesCarrier() = default;
    // `count` is the carrier's own crash-count field.
    void configure(int& count, const CarrierRules& rules);

    // Binds the fields and sequences every carrier shares.
    template <class T>
    static void bindLives(host::Binder<T>& b);

    // The dialog host as this carrier finds it (reported when missing).
    host::Object* dialogHost();

    transport::SceneSwitches switches_{*this};

  private:
    LevelReport* levelReport();
    void strikePedestrian(host::Object& pedestrian);
    void stopTraffic(host::Object& car, std::size_t row);
    void startLevelFail();
    // The walker a restart sequence enables, or null (reported).
    CharterScript* trafficWalker(std::size_t row);
    host::Routine restartSequence(std::size_t row);

    int ownCount_ = 0;
    int* count_ = &ownCount_;
    CarrierRules rules_;
    bool failStartedByCount_ = false;
};

template <class T>
void LivesCarrier::bindLives(host::Binder<T>& b) {
    b.field("life1", &LivesCarrier::life1)
        .field("life2", &LivesCarrier::life2)
        .field("life3", &LivesCarrier::life3)
        .field("life4", &LivesCarrier::life4)
        .field("life5", &LivesCarrier::life5)
        .field("lifes", &LivesCarrier::lifes)
        .field("tc1", &LivesCarrier::tc1)
        .field("tc2", &LivesCarrier::tc2)
        .field("tc3", &LivesCarrier::tc3)
        .field("tc4", &LivesCarrier::tc4)
        .field("tc5", &LivesCarrier::tc5)
        .field("tc6", &LivesCarrier::tc6)
        .field("tc7", &LivesCarrier::tc7)
        .field("tc8", &LivesCarrier::tc8)
        .field("tc9", &LivesCarrier::tc9)
        .field("tc10", &LivesCarrier::tc10)
        .field("hitsound", &LivesCarrier::hitsound);
    b.routine("LevelFail", &LivesCarrier::LevelFail)
        .routine("AgainBlue2", &LivesCarrier::AgainBlue2)
        .routine("AgainBlue1", &LivesCarrier::AgainBlue1)
        .routine("AgainYellow1", &LivesCarrier::AgainYellow1)
        .routine("AgainRed1", &LivesCarrier::AgainRed1)
        .routine("AgainPurple1", &LivesCarrier::AgainPurple1)
        .routine("AgainPurple2", &LivesCarrier::AgainPurple2)
        .routine("AgainBlue", &LivesCarrier::AgainBlue)
        .routine("AgainYellow", &LivesCarrier::AgainYellow)
        .routine("AgainRed", &LivesCarrier::AgainRed)
        .routine("AgainPurple", &LivesCarrier::AgainPurple);
}
