// The level list: unlocks as many level buttons as the saved progress allows, plays a click on
// every tap, and shows the loading screen for the level a button names.
#pragma once

#include <vector>

#include "flow/MenuSupport.h"
#include "host/audio/AudioClip.h"
#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/physics/Physics.h"
#include "host/platform/JavaBridge.h"

class LevelSelection : public host::Behaviour {
  public:
    // The 15 level buttons in level order; each has a Button (disabled while locked) and its
    // lock icon as first child.
    std::vector<host::Ref<host::Object>> levels;
    int levelOpen = 0;  // unlocked levels, from "LevelOpen"
    host::Ref<host::Object> loading;
    host::Ref<host::Object> backBtn;
    host::ClipRef bsound;
    host::Ref<host::Object> lockicon;  // the lock icon handled last
    bool check = false;                // the pointer ray hit something this frame
    host::RaycastHit hit;
    host::JavaClass exitClass;
    host::JavaObject exitClassObject;

    // The level chosen on this screen; the loading bar builds the scene name from it.
    static inline int lnumber = 0;

    static constexpr int kLevelCount = 15;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to each level button's click with its level number.
    void button(int lnum);
    // Bound to the back button.
    void backbuttton();

    static void bind(host::Binder<LevelSelection>& b);

  private:
    void unlock();
    void playClick();
    // Each level button's click must name a level of the ladder, at index level + 2.
    void checkLevelButtons();

    host::FaultOnce faults_;
};
