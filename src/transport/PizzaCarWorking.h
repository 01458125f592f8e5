// The pizza car's lives: the lives of a driven vehicle and nothing else (the delivery story has
// its own behaviour). It reaches the dialog host through `maincamera`, not by the tag.
#pragma once

#include "transport/LivesCarrier.h"

class PizzaCarWorking : public LivesCarrier {
  public:
    host::Ref<host::Object> car;         // frozen by LevelFail
    host::Ref<host::Object> maincamera;  // the dialog host
    host::Ref<host::Object> carcamera;
    host::Ref<host::Object> race, brake, handbrake, left, right;
    int lifecount = 0;

    PizzaCarWorking();

    static void bind(host::Binder<PizzaCarWorking>& b);
};
