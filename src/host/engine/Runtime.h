// The frame loop: one call of frame() runs every phase of a game frame, in order, on the
// current scene. Window and headless front ends both drive the game through it.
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
