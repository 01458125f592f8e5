// A scrolling area: its own rectangle is the window, `content` (a child of it) slides behind
// it. A drag that starts on anything inside the area moves the content with the finger and
// cancels the press of the button it started on. With a scrollbar linked, the bar's value is
// the scroll position (0: content's left or bottom edge at the window's, 1: its right or top
// edge at the window's) and the content follows whatever sets the bar.
#pragma once

#include <vector>

#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Scrollbar.h"
#include "host/ui/UiCall.h"

namespace host {

class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    std::vector<UiCall> onDrag;  // after each frame that a drag moved the content

    float horizontalPosition() const;
    void setHorizontalPosition(float v);
    float verticalPosition() const;
    void setVerticalPosition(float v);
    bool isDragging() const;

    // How much longer than the window the content is, in the window's units (0 when it fits).
    Vector2 overflow() const;
    // Moves the content to the scroll position. The UI runs this each frame.
    void layoutContent();
    // Scrolls by a drag of `delta` in the window's units.
    void dragBy(Vector2 delta);

    static void bind(Binder<ScrollRect>& b);

  protected:
    void onAwake() override;

  private:
    Vector2 position_{0, 0};  // used for an axis without a scrollbar
};

}  // namespace host
