// The vehicle shop: two vehicle models flipped with two arrow buttons, the second locked behind
// a cash price (compared, never spent), and a select button that goes on to the next scene.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/TextMesh.h"

class excavatorselectionscript : public host::Behaviour {
  public:
    static constexpr int kPrice = 2500;
    static constexpr const char* kPriceText = "Price: 2500 $";

    static inline bool sel = false;
    static inline int bus = 1;

    int exnumber = 1;
    host::Ref<host::Object> yellow, red, three, four;
    host::Ref<host::Object> left, right;
    host::Ref<host::Object> textLocked, prizeObj;
    host::Ref<host::TextMesh> prices, totalSCore;

    void Start() override;
    void Update() override;

    static void bind(host::Binder<excavatorselectionscript>& b);

  private:
    void backKey();
    void lockState();
    void display();
    void tap();
    void setActive(const host::Ref<host::Object>& field, bool active);
    void setText(const host::Ref<host::TextMesh>& field, const std::string& text);
    void load(int index);

    host::FaultOnce faults_;
};
