// The horse transport: two horses walked one after the other to their goals, then either the
// level is won or the truck takes over. The loaded scene's index picks which horse goes first
// and what follows the second delivery; the goals are recognised by their object names.
#pragma once

#include <string_view>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/core/SceneFault.h"

class HorseWorking : public host::Behaviour {
  public:
    static constexpr float kCompleteDelay = 1;
    static constexpr std::string_view kFirstGoal = "destination";     // horse 1 touches it
    static constexpr std::string_view kSecondGoal = "destination 1";  // horse 2 touches it

    host::Ref<host::Object> horseplayer1, horseplayer2;
    host::Ref<host::Object> horsedummy1, horsedummy2;
    host::Ref<host::Object> destination1, destination2;
    host::Ref<host::Object> joystick1, joystick2;
    host::Ref<host::Object> arrow1, arrow2, arrow3;
    host::Ref<host::Object> truckdummy, truckdrive, truckcontrol, truckcam;

    // What touching a goal does in a scene.
    enum class Rule { None, SwitchTo2, SwitchTo1, Truck2, Truck1, Win2, Win1 };
    struct Row {
        Rule onFirstGoal = Rule::None;   // touched "destination"
        Rule onSecondGoal = Rule::None;  // touched "destination 1"
    };
    static Row rowFor(int sceneIndex);

    void OnControllerColliderHit(const host::ControllerColliderHit& hit) override;
    void OnTriggerEnter(host::Collider& other) override;
    // Both goals' rules of the loaded scene's row for a touched object of this name.
    void touched(std::string_view name);

    host::Routine lvlcomplt();
    // A win of this scene has started its success sequence (here or on another HorseWorking).
    bool completionStarted() const { return completionStarted_; }

    static void bind(host::Binder<HorseWorking>& b);

  private:
    void apply(Rule rule);
    void switchToHorse2();
    void switchToHorse1();
    void truckSteps();
    void deliveredLastTruck(int horse);
    void deliveredLastWin(int horse);
    void startCompletion();
    bool sceneCompletionStarted() const;

    // The walker that animates the horse under control: "JoystickEvent1" or "JoystickEvent".
    void swapWalkers(bool horseWalker);
    void showTruckButtons();
    void followTruck();

    void setActive(const host::Ref<host::Object>& field, bool active);

    bool completionStarted_ = false;
    host::FaultOnce faults_;
};
