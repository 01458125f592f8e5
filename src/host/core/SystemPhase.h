// The places of the scene systems in the frame, one system to a place. The frame as a whole
// (where these run among Update, routines, drawing and the rest) is written in
// host/engine/Runtime.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// In this order the systems run, in the frame's simulation step (before Update) and again in
// its present step (after LateUpdate). A scene holds at most one system in each phase.
enum class SystemPhase : std::uint8_t {
    Physics,    // fixed steps for the scaled time, then their trigger, collision and contact events
    Animation,  // animation players advance on scaled time
    Effects,    // particles fly and fade on scaled time
    Audio,      // sound sources advance on real time
    Ui,         // pointers press buttons and drag bars and areas, also while the time scale is 0;
                // in the present step, scrolled content is placed
};

inline constexpr std::size_t kSystemPhases = 5;
static_assert(static_cast<std::size_t>(SystemPhase::Ui) + 1 == kSystemPhases,
              "kSystemPhases counts the phases up to the last");

constexpr const char* systemPhaseName(SystemPhase p) {
    switch (p) {
        case SystemPhase::Physics:
            return "physics";
        case SystemPhase::Animation:
            return "animation";
        case SystemPhase::Effects:
            return "effects";
        case SystemPhase::Audio:
            return "audio";
        case SystemPhase::Ui:
            return "ui";
    }
    return "?";
}

}  // namespace host
