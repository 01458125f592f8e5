// What the result dialogs tell the player besides their titles: for a win the time taken, the
// crashes, one to three stars and the best time (stars and best time kept per level and
// ladder, and cash paid by stars where the level pays); for a loss why it was lost, and at
// time up how far the goal still was. It sits beside GameDialogs on the dialog host and
// writes its report when one of the dialogs comes up, whoever showed it.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/ui/Text.h"

// How a won level is rated.
struct StarRule {
    float threeStarSeconds = 0;  // 0: time is not judged
    float twoStarSeconds = 0;
    int threeStarCrashes = 0;  // at most this many crashes
    int twoStarCrashes = 2;

    int stars(float seconds, int crashes) const;
};

class LevelReport : public host::Behaviour {
  public:
    host::Ref<host::Object> success, failed, timesup;  // the dialogs, watched
    host::Ref<host::Text> successText, failedText, timesupText;
    float threeStarSeconds = 0;  // see StarRule
    float twoStarSeconds = 0;
    int threeStarCrashes = 0;
    int twoStarCrashes = 2;
    int cashPerStar = 0;  // paid into the cash per star of a win; 0 where the level pays nothing
    int crashCount = 0;   // crashes of the level's vehicles so far
    std::string failure;  // why the level was lost, as the failure dialog says it
    int stars = 0;        // of the win, once reported

    void Update() override;

    StarRule rule() const {
        return {threeStarSeconds, twoStarSeconds, threeStarCrashes, twoStarCrashes};
    }

    // The vehicles' lives tell it of each crash and of what lost the level (the first reason
    // given is kept).
    void noteCrash();
    void noteFailure(const std::string& reason);
    // "Car 1" for the object "car1", "The truck" for "truck".
    static std::string vehicleLabel(const std::string& objectName);

    // Seconds the level has run on its countdown.
    float secondsTaken() const;
    // How far the driven vehicle still was from its goal, or "".
    std::string progress() const;

    // "72.4 s"
    static std::string seconds(float s);
    // "★★☆"
    static std::string starRow(int stars);

    static void bind(host::Binder<LevelReport>& b);

  private:
    void reportWin();
    const host::Object* guideTarget() const;
    void show(host::Ref<host::Text>& text, const char* field, const std::string& s);

    bool reported_ = false;
    host::FaultOnce faults_;
};
