// A UI image: a sprite tinted by a colour, optionally filled only in part (loading bars and
// spinners), optionally with rounded corners (buttons, panels). The fill amount is kept within
// 0..1; a corner radius is at most half the shorter side.
#pragma once

#include "host/core/Registry.h"
#include "host/core/EnumCodec.h"
#include "host/render/Sprite.h"
#include "host/ui/Graphic.h"

namespace host {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

inline constexpr EnumNames<ImageType, 2> kImageTypeNames{{
    {ImageType::Simple, "simple"},
    {ImageType::Filled, "filled"},
}};
inline constexpr EnumNames<FillMethod, 3> kFillMethodNames{{
    {FillMethod::Horizontal, "horizontal"},
    {FillMethod::Vertical, "vertical"},
    {FillMethod::Radial360, "radial360"},
}};

template <>
struct FieldCodec<ImageType> : EnumCodec<ImageType, kImageTypeNames> {};
template <>
struct FieldCodec<FillMethod> : EnumCodec<FillMethod, kFillMethodNames> {};

class Image : public Graphic {
  public:
    SpriteRef sprite;                    // none: a plain rectangle of the colour
    ImageType type = ImageType::Simple;  // the fill shows only on a filled image
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;  // radial fills
    bool preserveAspect = false;
    float cornerRadius = 0;  // rounds a whole (unfilled) image's corners, in its own units

    // The part shown, 0 to 1 (scene data and setFillAmount are both clamped).
    float fillAmount() const;
    void setFillAmount(float value);

    static void bind(Binder<Image>& b);

  private:
    float fillAmount_ = 1;
};

}  // namespace host
