// The level list's record of play: under each won level's button its stars and best time,
// and the carousel opened at the furthest unlocked level. Sits beside LevelSelection and shows
// each record on the child named "stars" of that list's level buttons.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

class SliderMenu;

class LevelStars : public host::Behaviour {
  public:
    host::Ref<SliderMenu> carousel;

    void Start() override;
    void Update() override;

    // "★★☆ 72.4 s" for level `level` of the running ladder; "" while it is not won.
    static std::string record(int level);

    static void bind(host::Binder<LevelStars>& b);

  private:
    bool opened_ = false;
    host::FaultOnce faults_;
};
