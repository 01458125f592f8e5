// Button clicks.
#include "host/ui/Button.h"

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/ui/UiSystem.h"

namespace host {

HOST_REGISTER_COMPONENT(Button, "Button");

void Button::bind(Binder<Button>& b) {
    b.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void Button::onAwake() {
    checkUiCalls(onClick, *this, "onClick");
}

bool Button::isPressed() const {
    const UiSystem* ui = scene().system<UiSystem>();
    return ui && ui->isPressed(*this);
}

void Button::click() {
    if (!isInteractable()) return;
    ++clicks_;
    invokeUiCalls(onClick, *this, "onClick");
    // A call may have destroyed this object; its memory lives until the end of the frame.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
}

}  // namespace host
