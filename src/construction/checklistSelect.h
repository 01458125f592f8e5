// The pizza counter: taps count pizzas of three sizes, and a tap on the cash counter brings in
// the car (with its camera and canvas) and, a second later, hands it to physics. The first
// counter scene of each launch of the game resets the cash.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/TextMesh.h"

namespace host {
class Camera;
}

class checklistSelect : public host::Behaviour {
  public:
    static constexpr int kStartCash = 500;
    static constexpr int kStartBonus = 100;
    static constexpr float kCarRelease = 1;  // seconds from the cash counter to physics

    static inline int countsmallpiza = 0;
    static inline int countMediumpiza = 0;
    static inline int countlargepiza = 0;
    // Never cleared: the cash is reset once for each process.
    static inline bool cashcheck = false;

    host::Ref<host::Camera> cam;
    host::Ref<host::Object> carsedan;
    host::Ref<host::Object> cameracar;
    host::Ref<host::Object> canvas;
    host::Ref<host::TextMesh> cbalance;

    void Start() override;
    void Update() override;
    host::Routine iskin();

    static void bind(host::Binder<checklistSelect>& b);

  private:
    void countPizza(int& counter, const char* text);
    void gotoCashCounter();
    void setActive(const host::Ref<host::Object>& field);

    host::FaultOnce faults_;
};
