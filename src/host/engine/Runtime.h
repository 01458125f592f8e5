// The frame loop: one call of frame() runs every phase of a game frame, in order, on the
// current scene. Window and headless front ends both drive the game through it.
//
// The frame, in order (the system phases are host/core/SystemPhase.h, one system each):
//   1. platform events               ad events queued since the last frame (the front end
//                                    has already fed this frame's input)
//   2. time                          scaled and real frame time advance
//   3. systems simulate, by phase:
//        physics                     fixed steps for the scaled time (none at time scale 0),
//                                    then trigger, collision and controller-hit callbacks
//        animation                   animation players, on scaled time
//        effects                     particles fly and fade, on scaled time
//        audio                       sound sources, on real time
//        ui                          pointers press buttons, drag bars and scroll areas
//   4. Update                        Start first for behaviours that have not started
//   5. routines                      waits that are over resume
//   6. LateUpdate
//   7. systems present, by phase:    ui places scrolled content
//   8. OnGUI pass
//   9. end of frame                  destroys, then the scene load asked for, then the
//                                    preference flush
// The window front end draws the scene after frame() returns.
#pragma once

namespace host {

class Scene;

class Runtime {
  public:
    // Runs one frame of `unscaledDelta` real seconds. The front end has already started the
    // input frame (input().beginFrame()) and fed this frame's events into it.
    void frame(float unscaledDelta);

    // The scene frames run on (the scene manager's current scene), or null before any loads.
    Scene* scene() const;
};

}  // namespace host
