// The menu scenes for the flow tests: the fixture ladder (main menu, a spare scene, the level
// list and fifteen small levels) run through the game's frame loop.
#pragma once

#include "support/SceneRun.h"

namespace menu_test {

class MenuFlowTest : public testing_support::SceneRun {
  protected:
    MenuFlowTest() : SceneRun("flow/menus") {}
};

}  // namespace menu_test
