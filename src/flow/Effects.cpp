// The looks of the game's effects.
#include "flow/Effects.h"

#include "host/render/ParticleEmitter.h"

namespace flow {

namespace {

// Returns a new look by value on each call, so explosionEffect can change its copy without
// altering the sparks of a crash.
host::ParticleLook sparks() {
    host::ParticleLook l;
    l.lifetime.value = 0.55f;
    l.speed = 9;
    l.spread = 70;
    l.gravity = 14;
    l.startColor = {1, 0.85f, 0.35f, 1};
    l.endColor = {0.9f, 0.3f, 0.05f, 1};
    l.startSize = 0.24f;
    l.endSize = 0.05f;
    l.glow = 1;
    return l;
}

host::ParticleLook dust() {
    host::ParticleLook l;
    l.shape = host::PrimitiveShape::Sphere;
    l.lifetime.value = 1.1f;
    l.speed = 1.6f;
    l.spread = 80;
    l.gravity = -0.4f;  // rises a little as it spreads
    l.startColor = {0.55f, 0.5f, 0.42f, 1};
    l.endColor = {0.75f, 0.72f, 0.66f, 1};
    l.startSize = 0.7f;
    l.endSize = 0.2f;
    return l;
}

}  // namespace

void crashEffect(host::Scene& scene, host::Vector3 point, host::Vector3 normal) {
    // The upward part lifts the sparks off the struck surface: a wall with normal (1, 0, 0) gives
    // (1, 1.5, 0), about 56 degrees above level. The dust ignores the normal and goes straight up.
    const host::Vector3 away = normal + host::Vector3{0, 1.5f, 0};
    host::emitParticles(scene, sparks(), point, away, 32);
    host::emitParticles(scene, dust(), point, host::Vector3{0, 1, 0}, 10);
}

// Starts from the crash looks and overrides only what differs. The fire keeps the sparks' colours
// and glow; the smoke keeps the dust's sphere shape and its negative gravity, so a change to
// either base look shows here too.
void explosionEffect(host::Scene& scene, host::Vector3 point) {
    host::ParticleLook fire = sparks();
    fire.speed = 16;
    fire.spread = 180;
    fire.gravity = 6;
    fire.lifetime.value = 1.0f;
    fire.startSize = 0.5f;
    fire.endSize = 0.1f;
    host::emitParticles(scene, fire, point, host::Vector3{0, 1, 0}, 60);
    host::ParticleLook smoke = dust();
    smoke.speed = 4;
    smoke.spread = 180;
    smoke.startColor = {0.2f, 0.19f, 0.18f, 1};
    smoke.endColor = {0.45f, 0.44f, 0.42f, 1};
    smoke.startSize = 1.6f;
    smoke.endSize = 0.4f;
    smoke.lifetime.value = 1.6f;
    host::emitParticles(scene, smoke, point, host::Vector3{0, 1, 0}, 24);
}

}  // namespace flow
