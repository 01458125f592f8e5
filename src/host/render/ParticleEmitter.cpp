// Particle emitters and the scene system that moves their particles on scaled time.
#include "host/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace host {

namespace {

// Enough for a crash, a ring's burst and a stream of exhaust at once; more are not emitted.
constexpr std::size_t kMaxParticles = 400;

// Owns a scene's particles and moves them, while holding plain pointers to the emitters that
// stream into it. An emitter must therefore be removed before it is destroyed, but its particles
// need nothing from it, as each carries its own copy of the look.
class ParticleSystem : public SceneSystem {
  public:
    // Creates the system on first use, so a scene that never has an emitter or a burst goes
    // without one.
    static ParticleSystem& of(Scene& scene) {
        if (auto* s = scene.system<ParticleSystem>()) return *s;
        return scene.addSystem(std::make_unique<ParticleSystem>());
    }
    SystemPhase phase() const override { return SystemPhase::Effects; }
    void simulate(float seconds) override {
        // Emitters go first, so new particles already age and move in this step. Their advance
        // calls back into emit, which grows particles_ but leaves emitters_ alone, so this loop
        // stays valid.
        for (ParticleEmitter* e : emitters_) e->advance(seconds);
        for (Particle& p : particles_) {
            p.age += seconds;
            // Velocity changes before position: from rest with gravity 10, a step of 0.1 gives a
            // velocity of -1 and a drop of 0.1.
            p.velocity.y -= p.look.gravity * seconds;
            p.position += p.velocity * seconds;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.look.lifetime; });
    }
    void add(ParticleEmitter* e) { emitters_.push_back(e); }
    void remove(ParticleEmitter* e) { std::erase(emitters_, e); }

    // Once kMaxParticles are alive the rest of the count is dropped, not queued. A direction of
    // almost no length falls back to straight up, as it cannot be normalized.
    void emit(const ParticleLook& look, Vector3 at, Vector3 direction, int count) {
        const Vector3 axis =
            direction.sqrMagnitude() > 1e-12f ? direction.normalized() : Vector3{0, 1, 0};
        // Two directions across the axis, to lean each particle off it.
        const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        // The helper is picked to be well away from parallel to the axis; otherwise this cross
        // product would be near zero and have no direction.
        const Vector3 u = cross(axis, helper).normalized(), v = cross(axis, u);
        const float maxLean = std::clamp(look.spread, 0.0f, 180.0f) * kDeg2Rad;
        for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
            // The square root stops particles from crowding around the axis. With spread 30, a
            // draw of 0.25 leans 15 degrees.
            const float lean = maxLean * std::sqrt(next()), turn = 2 * kPi * next();
            const Vector3 heading =
                axis * std::cos(lean) + (u * std::cos(turn) + v * std::sin(turn)) * std::sin(lean);
            Particle p;
            p.position = at;
            // Speeds vary from 60 % to just under 100 % of the look's, so a burst does not fly as
            // one shell.
            p.velocity = heading * (look.speed * (0.6f + 0.4f * next()));
            p.look = look;
            particles_.push_back(p);
        }
    }
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    // Its own numbers (the game's are left alone): the same run gives the same sparks.
    float next() {
        // The state must never start at 0, because shifts and xors would keep it there.
        state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return float(state_ >> 8) / float(1u << 24);
    }
    std::vector<ParticleEmitter*> emitters_;
    std::vector<Particle> particles_;
    std::uint32_t state_ = 2463534242u;
};

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

bool FieldCodec<PositiveNumber>::read(PositiveNumber& out, const Json& v, FieldContext&,
                                      std::string& err) {
    // The type is tested first because get<double> throws on a value that is not a number.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || !(v.get<double>() > 0))
        return err = "expected a number above 0", false;
    out.value = v.get<float>();
    return true;
}

void FieldCodec<PositiveNumber>::write(PositiveNumber n, Json& out) {
    out = n.value;
}

HOST_REGISTER_COMPONENT(ParticleEmitter, "ParticleEmitter");

void ParticleEmitter::bind(Binder<ParticleEmitter>& b) {
    b.field("shape", &ParticleEmitter::shape)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("direction", &ParticleEmitter::direction)
        .field("gravity", &ParticleEmitter::gravity)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("glow", &ParticleEmitter::glow)
        .field("emitting", &ParticleEmitter::emitting)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("burstOnHide", &ParticleEmitter::burstOnHide);
}

ParticleLook ParticleEmitter::look() const {
    ParticleLook l;
    l.shape = shape;
    l.lifetime = lifetime;
    l.speed = speed;
    l.spread = spread;
    l.direction = direction;
    l.gravity = gravity;
    l.startColor = startColor;
    l.endColor = endColor;
    l.startSize = startSize;
    l.endSize = endSize;
    l.glow = glow;
    return l;
}

void ParticleEmitter::play() {
    emit(burst);
}

// Turns the direction from the emitter's axes into world axes. It works whether or not the emitter
// is streaming.
void ParticleEmitter::emit(int count) {
    if (count <= 0) return;
    const Transform& t = transform();
    ParticleSystem::of(scene()).emit(look(), t.position(), t.rotation() * direction, count);
}

void ParticleEmitter::advance(float seconds) {
    if (!emitting) return;
    // The fraction carries over between frames. At rate 10 and 0.016 seconds, 0.16 is added each
    // time; the seventh call reaches 1.12, emits one and keeps 0.12.
    owed_ += double(rate.value) * seconds;
    const int due = int(owed_);
    owed_ -= due;
    emit(due);
}

void ParticleEmitter::onActivated() {
    ParticleSystem::of(scene()).add(this);
}

void ParticleEmitter::onDeactivated() {
    // Looks the system up without creating one, since there is nothing to leave if none exists.
    if (auto* sys = scene().system<ParticleSystem>()) sys->remove(this);
    // Not while the scene or the object goes away: only a switch-off shows.
    if (burstOnHide && !object().destroyed()) play();
}

// The direction argument decides the heading; the one inside the look is not used.
void emitParticles(Scene& scene, const ParticleLook& look, Vector3 position, Vector3 direction,
                   int count) {
    ParticleSystem::of(scene).emit(look, position, direction, count);
}

const std::vector<Particle>& particlesOf(const Scene& scene) {
    // Gives the returned reference something lasting to refer to when the scene has no system.
    static const std::vector<Particle> none;
    const auto* sys = scene.system<ParticleSystem>();
    return sys ? sys->particles() : none;
}

// With the default sizes, a particle aged 0.5 of a lifetime of 2 has t 0.25 and size 0.15.
float particleSize(const Particle& p) {
    return lerp(p.look.startSize, p.look.endSize, clamp01(p.age / p.look.lifetime));
}

Color particleColor(const Particle& p) {
    const float t = clamp01(p.age / p.look.lifetime);
    const Color a = p.look.startColor, b = p.look.endColor;
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace host
