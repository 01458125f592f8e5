// The cars of the ring courses and of the two-car levels. One instance sits on each car; the
// flags car1 and car2 say which. By scene index it runs the ring chain (the tenth ring wins),
// the two-car course (rings 1-9 to the first goal, 11-19 to the second) and the goals that
// hand control to the other car or win the level.
#pragma once

#include <array>
#include <string_view>

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"

class CarsWorking : public host::Behaviour {
  public:
    static constexpr float kCompleteDelay = 1;
    static constexpr int kRings = 19;

    bool car1 = false, car2 = false;  // which car this instance is on
    host::Ref<host::Object> car1original, car2original, car1fake, car2fake;
    host::Ref<host::Object> carcamera;   // carries the follow camera
    host::Ref<host::Object> arrowtruck;  // carries the TargetPod
    host::Ref<host::Object> destination, destination2;
    host::Ref<host::Object> ring1, ring2, ring3, ring4, ring5, ring6, ring7, ring8, ring9, ring10,
        ring11, ring12, ring13, ring14, ring15, ring16, ring17, ring18, ring19;

    void Start() override;
    void OnTriggerEnter(host::Collider& other) override;
    host::Routine LevelComplete();

    // 1 for "Ring", K for "Ring K" (K = 2..19 in plain decimal), 0 for any other name.
    static int ringNumber(std::string_view name);

    static void bind(host::Binder<CarsWorking>& b);

  private:
    // What a goal does at a scene index.
    enum class GoalRule { None, CarOneFirst, CarTwoFirst, CarTwoFirstToGoal };
    static GoalRule goalRuleAt(int sceneIndex);
    static bool ringCourseAt(int sceneIndex);
    static bool twoCarCourseAt(int sceneIndex);

    void reachGoal(host::Object& goal, GoalRule rule);
    void ringCourse(host::Object& ring, int number);
    void twoCarCourse(host::Object& ring, int number);
    // Switches the entered ring off, lights `next` and turns the arrow to it.
    void ringStep(host::Object& ring, const host::Ref<host::Object>& next);
    void follow(const host::Ref<host::Object>& car);
    void pointArrowAt(host::Object& target);
    void disableCarsWorkingOn(const host::Ref<host::Object>& car);
    // The level is won: the goal goes, the car stops, the success dialog follows.
    void finish(host::Object& goal, const host::Ref<host::Object>& car);

    host::Ref<host::Object>& ring(int number);

    transport::SceneSwitches switches_{*this};
};
