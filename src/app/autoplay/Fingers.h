// The autopilot's fingers: the touches it holds on the screen this frame. Each frame it says
// where its fingers are; a new finger begins, a finger no longer named ends, so the game sees
// exactly the touches a player's hand would make.
#pragma once

#include <map>

#include "host/core/Math.h"

namespace app::autoplay {

class Fingers {
  public:
    // Finger `id` rests on `where` this frame.
    void hold(int id, host::Vector2 where);
    // A tap: down this frame, up the next.
    void tap(host::Vector2 where);
    // Hands this frame's touches to the input; call once per frame after input().beginFrame().
    void apply();
    // Lifts every finger (at the next apply).
    void releaseAll() { wanted_.clear(); }

  private:
    static constexpr int kTapFinger = 9;
    std::map<int, host::Vector2> wanted_, down_;
    bool tapDown_ = false;
    host::Vector2 tapAt_{};
    bool tapPending_ = false;
};

}  // namespace app::autoplay
