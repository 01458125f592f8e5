// The on-foot walkers: they pick the walking character's clip from how far the movement stick
// is pushed forward or back (the joystick package moves the character itself). JoystickEvent1
// also switches the footstep source on the walker's object on and off.
#pragma once

#include <string_view>

#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "packages/joystick/JoystickNotice.h"

// How far the stick is pushed along its forward axis.
enum class Stride { Still, Walk, Run };
// y == 0: Still; |y| < 0.5: Walk; otherwise Run.
Stride strideOf(float y);

// Listens to the movement stick while enabled and cross-fades `person` to the clip its table
// gives for each report.
class JoystickWalker : public host::Behaviour {
  public:
    static constexpr std::string_view kJoystickName = "Move_Turn_Joystick";

    host::Ref<host::Object> person;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void On_JoystickMove(const joystick::JoystickReport& report);
    void On_JoystickMoveEnd(const joystick::JoystickReport& report);

  protected:
    // A null entry leaves the current clip playing.
    struct ClipTable {
        const char* walk;
        const char* run;
        const char* idle;
    };
    virtual ClipTable clips() const = 0;
    // Before the clip changes.
    virtual void moved(Stride) {}
    virtual void ended() {}

    host::FaultOnce faults_;

  private:
    void fadeTo(const char* clip);
};

// The horse (or any walker with footsteps): Tarsus, Trot, Idle.
class JoystickEvent1 : public JoystickWalker {
  public:
    host::Ref<host::AudioSource> aud;
    bool audiochk = false;  // a move report asked for the footsteps this frame

    void Start() override;
    void Update() override;

    static void bind(host::Binder<JoystickEvent1>& b);

  protected:
    ClipTable clips() const override;
    void moved(Stride stride) override;
    void ended() override;

  private:
    void setFootsteps(bool on);
};

// The pizza boy: his clips depend on whether he carries a pizza box.
class JoystickEvent : public JoystickWalker {
  public:
    static void bind(host::Binder<JoystickEvent>& b);

  protected:
    ClipTable clips() const override;
};
