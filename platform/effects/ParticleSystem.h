#pragma once
// A burst of CPU particles: `count` particles leave the object's position at once, fly in a cone
// around `direction`, fall with gravity, shrink or grow and change colour over their life, and
// are removed when their life is over. The renderer draws particles() as they stand.
// Template use: {"type": "ParticleSystem", "count": 24, "lifetime": [0.4, 0.8], "speed": [3, 6],
//                "size": [0.15, 0.3], "sizeOverLife": [1, 0], "startColor": "#ffffff",
//                "endColor": [1, 1, 1, 0], "palette": ["#ff5a5a", "#5ab4ff"], "gravity": 1,
//                "spread": 60, "direction": [0, 1, 0]}
// Ranges are [min, max]; each particle draws its values with platform::Random, so a seeded run
// bursts the same way every time.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;                 // world units across, now
    Color tint = Color::white();    // drawn from the palette at birth
    Color color = Color::white();   // now: tint times the colour over life
};

class ParticleSystem : public Component {
public:
    int count = 20;
    Vector2 lifetime{0.6f, 1.0f};    // seconds
    Vector2 speed{2.0f, 5.0f};       // world units per second at birth
    Vector2 size{0.2f, 0.4f};        // size at birth
    Vector2 sizeOverLife{1.0f, 0.0f};  // size factor at birth (x) and at the end of life (y)
    Color startColor = Color::white();   // colour over life, from birth ...
    Color endColor{1, 1, 1, 0};          // ... to the end of life
    std::vector<Color> palette;      // each particle's tint, picked at random; empty: white
    float gravity = 1.0f;            // times the physics gravity
    float spread = 180.0f;           // half-angle of the cone in degrees (180: every direction)
    Vector3 direction = Vector3::up();  // cone axis in the object's own space
    bool playOnStart = true;         // bursts on its first frame
    bool destroyOnFinish = true;     // destroys its scene object once the last particle is gone

    // Bursts now from the object's position (particles of an earlier burst are dropped).
    void Play();
    // Drops every particle and stops without destroying anything.
    void Stop();
    // A burst is under way: some particle is still alive.
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves every particle on by `deltaTime` seconds and removes those whose life is over; when
    // the last one goes the system has finished. Update calls it with the scaled frame time.
    void Simulate(float deltaTime);

    // Makes the burst's room with the object, so a recycled burst takes nothing from the heap.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Bursts are spawned from pools: the settings as built come back, the particles go.
    bool Recyclable() const override { return true; }
    void WarmPools(Scene& scene) override;
    void ResetForReuse() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    void Shade(Particle& p) const;
    // Room for `count` particles: made with the object, or earlier when a pool is filled.
    void ReserveParticles();

    std::vector<Particle> particles_;  // keeps its room when recycled
    bool playing_ = false;
};

}  // namespace platform
