// The immediate-mode GUI that behaviours draw with in OnGUI: textures in rectangles, with a
// colour, a depth and a matrix (rotation about a pivot) that apply to every later draw of the
// pass. GUI coordinates have their origin at the top-left corner, y growing downwards.
//
// The frame loop calls beginPass() before the OnGUI hooks; the pass's draw list stays readable
// (by the window back end, the runner and tests) until the next beginPass().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/render/Affine2.h"
#include "host/render/Texture.h"

namespace host {

struct GuiDraw {
    Rect rect;           // as the behaviour gave it, before the matrix
    TextureRef texture;  // never null
    Color color;         // the GUI colour when it was drawn: tint and alpha
    int depth = 0;       // lower depth is drawn over higher
    Affine2 matrix;      // GUI matrix when it was drawn
    float angle = 0;     // net rotation of the matrix, degrees, clockwise on screen
    Vector2 pivot;       // the point the net rotation turns about
    // The rectangle's corners after the matrix: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> corners;

    const std::string& textureName() const { return texture->name; }
};

class Gui {
  public:
    // Starts a pass: clears the draw list and puts colour (white), depth (0) and matrix
    // (identity) back.
    void beginPass();
    // Before each behaviour's OnGUI: colour, depth and matrix back to their start, so what one
    // behaviour leaves (a rotation) never turns another's drawing. The draw list stays.
    void beginBehaviour();
    std::uint64_t passCount() const { return passes_; }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    const Affine2& matrix() const { return matrix_; }
    void setMatrix(const Affine2& m) { matrix_ = m; }
    // Turns everything drawn after this call by `degrees` (clockwise on screen) about `pivot`,
    // on top of the current matrix.
    void rotateAroundPivot(float degrees, Vector2 pivot);

    // Stretches `texture` over `rect` with the current colour, depth and matrix. A null texture
    // draws nothing.
    void drawTexture(Rect rect, const TextureRef& texture);

    const std::vector<GuiDraw>& draws() const { return draws_; }
    // The draws in the order a screen paints them: highest depth first (underneath), the order
    // of the calls among equal depths.
    std::vector<const GuiDraw*> paintOrder() const;

    // Back to a fresh process: no pass yet.
    void reset();

  private:
    std::vector<GuiDraw> draws_;
    Color color_ = Color::white();
    int depth_ = 0;
    Affine2 matrix_;
    Vector2 lastPivot_;
    std::uint64_t passes_ = 0;
    bool reportedNullTexture_ = false;
};

Gui& gui();

}  // namespace host
