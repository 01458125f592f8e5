// A UI button: a press and a release on it (topmost under the pointer both times) clicks it,
// which makes the calls that scene data bound to its click, in order. While a pointer that
// pressed it is down, it reads as pressed (the vehicle package's pedals hold on this).
//
// The button is hit through the images and texts of its object and its children; with its
// image switched off it has nothing to be hit through, and is hidden.
#pragma once

#include <functional>
#include <vector>

#include "host/core/Registry.h"
#include "host/ui/Selectable.h"
#include "host/ui/UiCall.h"

namespace host {

class Button : public Selectable {
  public:
    std::vector<UiCall> onClick;

    // Makes the click's calls (and the listeners') as a tap would, when interactable.
    void click();
    // Code that wants the click too (packages); called after the scene data's calls.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // A pointer that went down on it is still down.
    bool isPressed() const;
    int clickCount() const { return clicks_; }
    // A click does something: scene data or code listens to it. A button without is only ever
    // held (the vehicle package's pedals).
    bool hasClickCalls() const { return !onClick.empty() || !listeners_.empty(); }

    static void bind(Binder<Button>& b);

  protected:
    void onAwake() override;

  private:
    std::vector<std::function<void()>> listeners_;
    int clicks_ = 0;
};

}  // namespace host
