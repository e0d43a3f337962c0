/*
 * Simulates a burst on the CPU. Play replaces the particles with a fresh set drawn from the
 * ranges, and Update then drives Simulate, which moves, shades and removes them until none is
 * left. Shade works out size and colour from age alone, so it serves both birth and each later
 * step. The particle storage is reserved early and only cleared afterwards, which keeps its
 * capacity for the next burst.
 */
#include "platform/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Draw(Vector2 range) { return Random::Range(range.x, range.y); }

// A unit vector within `halfAngleDeg` of `axis`, uniform over that cap of the sphere.
Vector3 InCone(Vector3 axis, float halfAngleDeg) {
    float cosMax = std::cos(Mathf::Clamp(halfAngleDeg, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps of cosine cover equal areas of a sphere, so the cosine is drawn evenly, not the
    // angle, which would crowd particles around the axis. For 60 degrees it runs from 1 to 0.5,
    // for 180 from 1 to -1.
    float cosTheta = Mathf::LerpUnclamped(1.0f, cosMax, Random::value());
    float phi = Random::value() * 2.0f * Mathf::PI;
    // Rounding can push the difference slightly below zero, where the square root would be NaN.
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    // The cross product with up vanishes for a nearly vertical axis, so right takes its place
    // there.
    Vector3 side = std::fabs(axis.y) < 0.99f ? Vector3::Cross(axis, Vector3::up()).normalized()
                                             : Vector3::Cross(axis, Vector3::right()).normalized();
    Vector3 other = Vector3::Cross(axis, side);
    return axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("count", &ParticleSystem::count, Range{0, 1000})
        .Field("lifetime", &ParticleSystem::lifetime, Range{0, 60})
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size, Range{0, 100})
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("palette", &ParticleSystem::palette)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spread", &ParticleSystem::spread, Range{0, 180})
        .Field("direction", &ParticleSystem::direction)
        .Field("playOnStart", &ParticleSystem::playOnStart)
        .Field("destroyOnFinish", &ParticleSystem::destroyOnFinish)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::ReserveParticles() { particles_.reserve(static_cast<std::size_t>(std::max(count, 0))); }
void ParticleSystem::Awake() { ReserveParticles(); }
void ParticleSystem::WarmPools(Scene&) { ReserveParticles(); }  // a pooled burst has its room before its first spawn

void ParticleSystem::ResetForReuse() {
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::Start() {
    if (playOnStart) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Shade(Particle& p) const {
    // A lifetime of 0 counts as the end of life, which avoids dividing by zero. With age 0.2 of
    // 0.8, t is 0.25, so a start size of 0.4 under factors 1 to 0 gives 0.3.
    float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    p.size = p.startSize * Mathf::LerpUnclamped(sizeOverLife.x, sizeOverLife.y, t);
    p.color = Times(p.tint, Color::Lerp(startColor, endColor, t));
}

void ParticleSystem::Play() {
    particles_.clear();
    const Vector3 origin = transform().position();
    Vector3 axis = transform().TransformDirection(direction).normalized();
    // InCone needs a unit axis, and a zero direction has none to give.
    if (axis.sqrMagnitude() == 0) axis = Vector3::up();
    const int n = std::max(count, 0);
    particles_.reserve(n);
    // The draws come in a fixed order per particle, so a seed repeats the burst exactly.
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        p.lifetime = Draw(lifetime);
        p.velocity = InCone(axis, spread) * Draw(speed);
        p.startSize = Draw(size);
        // An empty palette makes no draw, so adding a palette changes the random values later
        // particles get.
        if (!palette.empty()) p.tint = palette[Random::Range(0, static_cast<int>(palette.size()))];
        Shade(p);
        particles_.push_back(p);
    }
    // Set even for a count of 0: the next Simulate then finds no particles and finishes the burst
    // as usual.
    playing_ = true;
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!playing_) return;
    const Vector3 g = PhysicsSettings::gravity() * gravity;
    for (Particle& p : particles_) {
        p.age += deltaTime;
        // Velocity changes before position, so this step's gravity already counts in this step's
        // movement.
        p.velocity += g * deltaTime;
        p.position += p.velocity * deltaTime;
        Shade(p);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!particles_.empty()) return;
    playing_ = false;
    if (destroyOnFinish) gameObject().scene().Destroy(gameObject());
}

}  // namespace platform
