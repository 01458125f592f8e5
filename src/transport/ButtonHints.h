// First-level hints at the driving buttons and the pause button: each names its button and
// fades once that button has been used. They show only while a vehicle's buttons are on screen
// and the game runs; once the level is won (its success dialog shows) they are kept off for
// good by a preference of their own.
#pragma once

#include <array>
#include <vector>

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "packages/vehicle/VehicleButtons.h"

class ButtonHints : public host::Behaviour {
  public:
    static constexpr float kFadeSeconds = 0.6f;

    // The hint objects; each fades with its graphics (and those of its children).
    host::Ref<host::Object> race, brake, steer, handbrake, pause;
    // The driving button sets of the level's vehicles: a button held on any of them counts.
    std::vector<host::Ref<vehicle::VehicleButtons>> buttonSets;
    host::Ref<host::Object> pauseDialog;    // showing: the pause button was used
    host::Ref<host::Object> successDialog;  // showing: the level is won, hints never again

    void Start() override;
    void Update() override;

    static void bind(host::Binder<ButtonHints>& b);

  private:
    enum Hint { Race, Brake, Steer, Handbrake, Pause, kHintCount };
    struct State {
        bool used = false;
        float alpha = 1;                // 0 once faded out
        std::vector<float> baseAlphas;  // of the hint's graphics as the scene set them
    };

    host::Ref<host::Object>& hintObject(Hint h);
    bool used(Hint h) const;
    bool held(vehicle::Control c) const;
    bool driving() const;
    void show(Hint h, bool onScreen);
    void hideAll();

    std::array<State, kHintCount> states_{};
    bool retired_ = false;
    transport::SceneSwitches switches_{*this};
};
