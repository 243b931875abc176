#pragma once
// Particles: emitted at a rate and in bursts from the object's position (within
// `shapeRadius`), flying out at `startSpeed` in a cone of `spreadAngle` degrees
// around `direction`, pulled by `gravity`, growing from `startSize` to
// `endSize` and fading from `startColor` to `endColor` over their lifetime.
// Particles live in the world: moving the emitter leaves them where they are.
// Random picks come from engine::Random, so a seeded run repeats.
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    static void Describe(TypeInfo<ParticleBurst>& t) {
        t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Drawable {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.0f;       // one cycle of emission
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f, endSize = 0.2f;  // world units across
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vec2 gravity{0, 0};  // world units per second squared
    Vec2 direction{0, 1};
    float spreadAngle = 360.0f;
    float shapeRadius = 0.0f;
    std::shared_ptr<Sprite> sprite;  // a soft disc when none

    void Play();
    // Stops emitting; the particles alive fly out their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Draw(DrawList& list) override;

    static void Describe(TypeInfo<ParticleSystem>& t) {
        t.Inherit<Drawable>()
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("looping", &ParticleSystem::looping)
            .Field("duration", &ParticleSystem::duration)
            .Field("rateOverTime", &ParticleSystem::rateOverTime)
            .Field("bursts", &ParticleSystem::bursts)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("gravity", &ParticleSystem::gravity)
            .Field("direction", &ParticleSystem::direction)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("shapeRadius", &ParticleSystem::shapeRadius)
            .Field("sprite", &ParticleSystem::sprite)
            .Method("Play", &ParticleSystem::Play)
            .Method("Stop", &ParticleSystem::Stop)
            .Method("Clear", &ParticleSystem::Clear)
            .Method("Emit", &ParticleSystem::Emit);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime;
    };
    void Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine
