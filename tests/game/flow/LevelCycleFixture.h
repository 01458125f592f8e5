// A level scene with the whole level cycle, run through the game's frame loop: the fixture
// ladder (three menu stand-ins, then five levels at indices 3 to 7).
#pragma once

#include <string>

#include "flow/GameDialogs.h"
#include "flow/LevelStart.h"
#include "flow/TimeController.h"
#include "host/audio/AudioListener.h"
#include "host/core/Time.h"
#include "host/render/TextMesh.h"
#include "support/SceneRun.h"

namespace level_cycle_test {

class LevelCycleTest : public testing_support::SceneRun {
  protected:
    LevelCycleTest() : SceneRun("flow/cycle") {}

  public:
    // The level file at a scene index the ladder does not have.
    void openLevelAt(int index) { openFile("level.json", index); }

    TimeController& countdown() { return *at("Main Camera").getComponent<TimeController>(); }
    GameDialogs& dialogs() { return *at("Main Camera").getComponent<GameDialogs>(); }
    LevelStart& intro() { return *at("intro").getComponent<LevelStart>(); }
    std::string timeText() { return at("hud/timebg/time").getComponent<host::TextMesh>()->text; }
    // Skips the intro: the countdown starts with the next frame.
    void startCountdown() { countdown().setEnabled(true); }
};

}  // namespace level_cycle_test
