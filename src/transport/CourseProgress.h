// The HUD line of how far the driven vehicle has got: the rings passed out of the rings of its
// chain while a ring is lit, else the distance to the goal in play. It reads the scene as the
// missions leave it (the lit ring and the goals are the active ones) and writes the Text under
// its own object (and shows the strip behind it only while there is a line).
#pragma once

#include <string>
#include <vector>

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

class CourseProgress : public host::Behaviour {
  public:
    host::Ref<host::Object> course;  // its children are the rings ("Ring", "Ring 2", ...)
    host::Ref<host::Object> goals;   // its children are the goals
    // The follow cameras of the level: the live one's target is the driven vehicle.
    std::vector<host::Ref<host::Object>> cameras;

    void Update() override;

    // "Rings 3 / 9": `passed` of the `total` rings of the lit ring's chain (1-10 or 11-19).
    static std::string ringsText(const host::Object& course, const host::Object& lit);
    static std::string distanceText(const std::string& goal, float metres);

    static void bind(host::Binder<CourseProgress>& b);

  private:
    host::Object* litRing() const;
    host::Object* goalInPlay() const;
    host::Object* drivenVehicle() const;
    std::string progressText() const;

    transport::SceneSwitches switches_{*this};
};
