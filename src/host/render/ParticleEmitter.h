// Small effects: short-lived particles (sparks, dust, puffs of exhaust, a burst of light) that
// fly from an emitter, fall, change colour and shrink as they age. They are drawn as small
// primitive meshes alongside the scene's own, and they never touch game state: they have their
// own random numbers, no colliders, and they fly on in world space after their emitter is gone.
//
// An emitter either streams (`emitting`: `rate` particles a second) or bursts (`burst`
// particles at once, when code calls `play()` or when its object is switched off with
// `burstOnHide`).
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"
#include "host/render/MeshRenderer.h"

namespace host {

template <class T>
class Binder;
class Scene;

// A number above zero; scene data that gives 0 or less is refused with the field's place.
struct PositiveNumber {
    float value = 1;
    operator float() const { return value; }
    bool operator==(const PositiveNumber&) const = default;
};

template <>
struct FieldCodec<PositiveNumber> : PlainCodec<PositiveNumber> {
    static std::string kind() { return "number above 0"; }
    static bool read(PositiveNumber& out, const Json& v, FieldContext&, std::string& err);
    static void write(PositiveNumber n, Json& out);
};

// How the particles of one emitter look and move.
struct ParticleLook {
    PrimitiveShape shape = PrimitiveShape::Cube;
    PositiveNumber lifetime{1};  // seconds
    float speed = 2;             // metres a second at birth
    float spread = 30;           // degrees either side of the direction
    Vector3 direction{0, 1, 0};  // in the emitter's own axes
    float gravity = 0;           // metres a second squared, downwards
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startSize = 0.2f, endSize = 0;  // metres across
    float glow = 0;  // share of the colour given off as light: 1 for sparks, 0 for dust
};

struct Particle {
    Vector3 position, velocity;
    float age = 0;
    ParticleLook look;
};

class ParticleEmitter : public Component {
  public:
    // As ParticleLook has them.
    PrimitiveShape shape = PrimitiveShape::Cube;
    PositiveNumber lifetime{1};
    float speed = 2;
    float spread = 30;
    Vector3 direction{0, 1, 0};
    float gravity = 0;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startSize = 0.2f, endSize = 0;
    float glow = 0;

    bool emitting = false;     // streams `rate` particles a second while live
    PositiveNumber rate{10};   // particles a second
    int burst = 0;             // particles of one burst
    bool burstOnHide = false;  // bursts where it stands when its object is switched off

    static void bind(Binder<ParticleEmitter>& b);
    ParticleLook look() const;

    // Emits `burst` particles now.
    void play();
    // Emits `count` particles now, from where the emitter stands.
    void emit(int count);

    // Seconds of scaled time pass (the scene's particle system calls it once a frame).
    void advance(float seconds);

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    double owed_ = 0;  // stream particles due but not yet emitted
};

// Adds `count` particles at `position` heading along `direction` (world axes), as an emitter
// with `look` would: for effects that game code starts where something happened.
void emitParticles(Scene& scene, const ParticleLook& look, Vector3 position, Vector3 direction,
                   int count);

// The scene's live particles, for drawing (empty when it has none).
const std::vector<Particle>& particlesOf(const Scene& scene);

// A particle's size and colours at its age.
float particleSize(const Particle& p);
Color particleColor(const Particle& p);

}  // namespace host
