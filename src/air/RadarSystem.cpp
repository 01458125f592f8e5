// The radar's per-frame placement and its GUI pass.
#include "air/RadarSystem.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Gui.h"
#include "host/render/Screen.h"

// Update turns the chosen anchor into the radar's top-left corner, and OnGUI draws everything
// relative to that corner, so the GUI pass relies on an Update before it. OnGUI goes through
// drawMarkers, which pairs a tag with the texture at the same index, and DrawNav, which filters
// the tagged objects and places them with ConvertToNavPosition. The observed object is looked up
// afresh at each of these steps, because it may be destroyed in between.
HOST_REGISTER_COMPONENT(RadarSystem, "RadarSystem");

void RadarSystem::bind(host::Binder<RadarSystem>& b) {
    b.field("inposition", &RadarSystem::inposition)
        .field("Size", &RadarSystem::Size)
        .field("Distance", &RadarSystem::Distance)
        .field("Alpha", &RadarSystem::Alpha)
        .field("Navtexture", &RadarSystem::Navtexture)
        .field("EnemyTag", &RadarSystem::EnemyTag)
        .field("NavCompass", &RadarSystem::NavCompass)
        .field("NavBG", &RadarSystem::NavBG)
        .field("PositionOffset", &RadarSystem::PositionOffset)
        .field("Scale", &RadarSystem::Scale)
        .field("PositionAlignment", &RadarSystem::PositionAlignment)
        .field("MapRotation", &RadarSystem::MapRotation)
        .field("Player", &RadarSystem::Player)
        .field("Show", &RadarSystem::Show)
        .field("ColorMult", &RadarSystem::ColorMult);
}

// A destroyed object counts as none, even while the reference still resolves to it. Update then
// falls back to the radar's own object, and the drawing code skips its work.
host::Object* RadarSystem::player() const {
    host::Object* p = Player.get();
    return p && !p->destroyed() ? p : nullptr;
}

void RadarSystem::Update() {
    if (!player()) Player = object().ref();
    // ConvertToNavPosition divides by Scale, so zero must not get past this point.
    if (Scale <= 0) Scale = 1;

    const float w = static_cast<float>(host::Screen::width());
    const float h = static_cast<float>(host::Screen::height());
    // Halved in whole pixels: a width of 1281 gives 640, not 640.5.
    const float midX = static_cast<float>(host::Screen::width() / 2);
    host::Vector2 corner;
    switch (PositionAlignment) {
        case Alignment::None:
        case Alignment::LeftTop:
            corner = {0, 0};
            break;
        case Alignment::RightTop:
            corner = {w - Size, 0};
            break;
        case Alignment::LeftBot:
            corner = {0, h - Size};
            break;
        case Alignment::RightBot:
            corner = {w - Size, h - Size};
            break;
        case Alignment::MiddleTop:
            corner = {midX - Size * 0.5f, Size};  // a radar's height below the top edge
            break;
        case Alignment::MiddleBot:
            corner = {midX - Size * 0.5f, h - Size};
            break;
        default:
            return;  // no such anchor: the corner stays where it was
    }
    inposition = corner + PositionOffset;
}

host::Vector2 RadarSystem::ConvertToNavPosition(host::Vector3 p) const {
    const host::Object* who = player();
    if (!who) return {};
    const host::Vector3 at = who->transform().position();
    // Half the radar's side in world units, so that dividing by Scale gives Size / 2 again and the
    // player lands on the centre. With Size 400 and Scale 2, half is 400, and an object 50 units
    // along +x gets (50 + 400) / 2 = 225 pixels from the left edge, 25 right of the centre. The z
    // difference is subtracted because GUI y grows downwards.
    const float half = Size * Scale * 0.5f;
    return {inposition.x + ((p.x - at.x) + half) / Scale,
            inposition.y + (half - (p.z - at.z)) / Scale};
}

void RadarSystem::DrawNav(const std::vector<host::Object*>& objects,
                          const host::TextureRef& texture) {
    const host::Object* who = player();
    if (!who || !texture) return;
    const host::Vector3 at = who->transform().position();
    const host::Vector2 c = centre();
    // Markers shrink when Scale is above 1 but do not grow below it: a 32-pixel texture is drawn
    // 16 wide at Scale 2 and 32 wide at Scale 0.5.
    const float s = std::max(Scale, 1.0f);
    const float w = static_cast<float>(texture->width) / s;
    const float h = static_cast<float>(texture->height) / s;
    const float halfWidth = static_cast<float>(texture->width / 2);
    for (const host::Object* o : objects) {
        if (!o) continue;
        const host::Vector3 p = o->transform().position();
        // This is the full 3D distance, so height counts here although the marker's place depends
        // on x and z alone.
        if (host::distance(p, at) > Distance * Scale) continue;
        const host::Vector2 q = ConvertToNavPosition(p);
        // Drawn only when the whole marker lies inside the radar's circle, never clipped.
        if ((q - c).magnitude() + halfWidth >= Size * 0.5f) continue;
        host::gui().drawTexture({q.x - w * 0.5f, q.y - h * 0.5f, w, h}, texture);
    }
}

void RadarSystem::drawMarkers() {
    for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
        const std::string field = "EnemyTag[" + std::to_string(i) + "]";
        // A tag with no texture is reported under its own index and skipped, so the tags after it
        // are still drawn.
        if (i >= Navtexture.size()) {
            faults_.report(*this, field,
                           "(\"" + EnemyTag[i] + "\") has no matching Navtexture entry");
            continue;
        }
        if (!Navtexture[i]) {
            faults_.notSet(*this, "Navtexture[" + std::to_string(i) + "]");
            continue;
        }
        DrawNav(scene().findAllWithTag(EnemyTag[i]), Navtexture[i]);
    }
}

void RadarSystem::OnGUI() {
    if (!Show) return;
    host::Gui& g = host::gui();
    g.setColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
    const host::Vector2 c = centre();
    const float heading = transform().eulerAngles().y;
    if (MapRotation) g.rotateAroundPivot(-heading, c);
    drawMarkers();
    // After the markers, so the background lies over them.
    if (NavBG) g.drawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
    // Always turned back: with map rotation the icon stays upright, without it the icon turns.
    g.rotateAroundPivot(heading, c);
    if (NavCompass) {
        const float w = static_cast<float>(NavCompass->width);
        const float h = static_cast<float>(NavCompass->height);
        g.drawTexture({c.x + 1 - w * 0.5f, c.y + 1 - h * 0.5f, w, h}, NavCompass);
    }
}
