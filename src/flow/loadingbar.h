// The loading bar: loads the chosen level in the background and fills with its progress.
#pragma once

#include "flow/LoadingWidget.h"
#include "host/core/Registry.h"
#include "host/scene/SceneManager.h"

class loadingbar : public LoadingWidget {
  public:
    host::SceneLoadHandle asych;  // the running load

    void Start() override;
    void Update() override;

  private:
    host::Routine load();
};
