// The square on-screen radar: a background, a marker for every nearby object carrying one of a
// list of tags, and the player's icon in the middle, optionally turning the map with the
// player's heading. Drawn with the immediate-mode GUI.
#pragma once

#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/EnumCodec.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/Texture.h"

// Screen anchor of the radar.
enum class Alignment { None = 0, LeftTop, RightTop, LeftBot, RightBot, MiddleTop, MiddleBot };

inline constexpr host::EnumNames<Alignment, 7> kAlignmentNames{{
    {Alignment::None, "None"},
    {Alignment::LeftTop, "LeftTop"},
    {Alignment::RightTop, "RightTop"},
    {Alignment::LeftBot, "LeftBot"},
    {Alignment::RightBot, "RightBot"},
    {Alignment::MiddleTop, "MiddleTop"},
    {Alignment::MiddleBot, "MiddleBot"},
}};

namespace host {
template <>
struct FieldCodec<::Alignment> : EnumCodec<::Alignment, ::kAlignmentNames> {};
}  // namespace host

class RadarSystem : public host::Behaviour {
  public:
    host::Vector2 inposition;  // top-left corner on the screen, GUI pixels; recomputed each frame
    float Size = 400;
    float Distance = 100;  // world units before scaling
    float Alpha = 0.5f;
    std::vector<host::TextureRef> Navtexture;  // marker of EnemyTag[i] at index i
    std::vector<std::string> EnemyTag;
    host::TextureRef NavCompass;
    host::TextureRef NavBG;
    host::Vector2 PositionOffset;
    float Scale = 1;  // world units per GUI pixel; 0 or less reads as 1
    Alignment PositionAlignment = Alignment::None;
    bool MapRotation = false;
    host::Ref<host::Object> Player;  // the radar's own object when unset
    bool Show = true;
    host::Color ColorMult = host::Color::white();

    void Update() override;
    void OnGUI() override;

    host::Vector2 ConvertToNavPosition(host::Vector3 p) const;
    void DrawNav(const std::vector<host::Object*>& objects, const host::TextureRef& texture);

    static void bind(host::Binder<RadarSystem>& b);

  private:
    host::Object* player() const;
    host::Vector2 centre() const { return inposition + host::Vector2{Size * 0.5f, Size * 0.5f}; }
    void drawMarkers();

    host::FaultOnce faults_;
};
