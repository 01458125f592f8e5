// A UI scrollbar: a value from 0 to 1 and a handle whose length is `size` of the bar. A press
// on the bar grabs the handle (a press beside it brings the handle's middle under the pointer)
// and dragging moves the value; each move made by the player makes the drag calls.
#pragma once

#include <vector>

#include "host/core/Math.h"
#include "host/core/Registry.h"
#include "host/core/EnumCodec.h"
#include "host/ui/Selectable.h"
#include "host/ui/UiCall.h"

namespace host {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline constexpr EnumNames<ScrollbarDirection, 4> kScrollbarDirectionNames{{
    {ScrollbarDirection::LeftToRight, "leftToRight"},
    {ScrollbarDirection::RightToLeft, "rightToLeft"},
    {ScrollbarDirection::BottomToTop, "bottomToTop"},
    {ScrollbarDirection::TopToBottom, "topToBottom"},
}};

template <>
struct FieldCodec<ScrollbarDirection> : EnumCodec<ScrollbarDirection, kScrollbarDirectionNames> {};

class Scrollbar : public Selectable {
  public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    std::vector<UiCall> onDrag;  // after each change of the value by the player

    // 0 at the start of the bar (left or bottom, or the other end for the reversed
    // directions), 1 at its end; kept within 0..1.
    float value() const;
    void setValue(float v);
    // The handle's length as a fraction of the bar, 0..1.
    float size() const;
    void setSize(float s);
    bool isDragging() const;

    // Where a point along the bar (0 at its start, 1 at its end) puts the value when the
    // handle is held at `grab` (the point's offset from the handle's middle, same units).
    float valueAt(float along, float grab) const;
    // The handle's middle along the bar.
    float handleCentre() const { return value() * (1 - size()) + size() * 0.5f; }
    // How far along the bar a screen point lies (0 start, 1 end); false off the canvas.
    bool alongBar(Vector2 screenPoint, float& along) const;

    static void bind(Binder<Scrollbar>& b);

  protected:
    void onAwake() override;

  private:
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace host
