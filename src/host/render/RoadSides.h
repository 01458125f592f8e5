// Dresses a road: lays its surface along its length and pavements with kerbs along both long
// sides, in metres whatever the road's scale, stopping where another road crosses, and a plain
// patch over each crossing so that neither road's lines run across the other. A road is
// placed as a scaled box (14 x 0.02 x 350 is a road 14 m wide along z); the surface, pavement
// and kerb are template children that serve as the patterns the sides are cut from.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

namespace host {

class RoadSides : public Behaviour {
  public:
    Ref<Object> surface;      // stretched over the road, its texture's v along the road
    Ref<Object> pavement;     // pattern of a pavement slab (inactive), copied for each stretch
    Ref<Object> kerb;         // pattern of a kerb stone strip (inactive), along the road's edge
    Ref<Object> junction;     // pattern of the plain patch (inactive) over a crossing's square
    float pavementWidth = 3;  // metres from the road's edge, kerb included
    float pavementHeight = 0.15f;
    float kerbWidth = 0.25f;
    float kerbHeight = 0.18f;

    void Awake() override;

    // A stretch along the road, in metres from its middle.
    struct Span {
        float from, to;
    };
    // What is left of [from, to] once every cut is taken out, in order; pieces shorter than
    // `shortest` are dropped.
    static std::vector<Span> subtract(Span whole, std::vector<Span> cuts, float shortest);

    static void bind(Binder<RoadSides>& b);

  private:
    void laySide(Object& frame, float side, float roadWidth, float length);
    void layJunctions(Object& frame, float roadWidth, float length, float height);
};

}  // namespace host
