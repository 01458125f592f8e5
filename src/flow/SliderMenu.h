// The level carousel: thumbnails side by side in a scrolling area, snapped to the nearest one
// when the finger lifts, the one in focus enlarged and drawn on top, and next/previous buttons
// that step one thumbnail at a time.
#pragma once

#include <vector>

#include "flow/MenuSupport.h"
#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/render/Sprite.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Scrollbar.h"

class SliderMenu : public host::Behaviour {
  public:
    std::vector<host::Ref<host::Object>> LevelThumbnails;
    host::Ref<host::Scrollbar> HorizontalScrollBar;  // 0 at the first thumbnail, 1 at the last
    host::Ref<host::RectTransform> ScrollContent;
    host::SpriteRef Background;  // for the image of the object named "Background"
    float Element_Width = 0;
    float Element_Height = 0;
    float Element_Margin = 0;
    float Element_Scale = 1;
    float Transition_In = 0;   // blend per frame toward the focus scale
    float Transition_Out = 0;  // blend per frame back to 1
    bool Enable_Show_ScrollBar = true;
    bool DesktopPlatform = false;  // never snap after a release
    float ScrollSteps = 0;         // 1 / (N - 1): one thumbnail's share of the scroll
    float n = 0;                   // N - 1
    float k = 0;                   // where the buttons steer the scroll, 0 to 1
    bool ButtonClicked = false;

    void Start() override;
    void Update() override;

    void NextButton();
    void PreviousButton();
    void ContentDrag();

    // Thumbnail i is in focus at scroll value v.
    bool inFocus(float v, int i) const;

    static void bind(host::Binder<SliderMenu>& b);

  private:
    void showBackground();
    void layOut();
    void snapScroll(host::Scrollbar& bar);
    void snapTarget();
    void scaleFocus(float v);
    int count() const { return static_cast<int>(LevelThumbnails.size()); }

    bool ready_ = false;  // at least two thumbnails: the steps are defined
    host::FaultOnce faults_;
};
