// Screen proportions: the controls are laid out for an 800 x 480 screen and scaled to the real
// one; and the back key (Escape) test the menus share.
#pragma once

class Utilsss {
  public:
    static constexpr float kReferenceWidth = 800;
    static constexpr float kReferenceHeight = 480;

    // A reference-screen x (or width) in pixels of the real screen.
    static float getX(float valX);
    // A reference-screen y (or height) in pixels of the real screen.
    static float getY(float valY);
    static float percX(float valX) { return getX(valX); }
    static float percY(float valY) { return getY(valY); }
    // The Escape / Android back key went down this frame.
    static bool isBackKeyPressed();
};
