/*
 * Simulates short-lived particles on the CPU and draws them as one batch of squares. Play opens an
 * emission cycle; Update then moves and retires the living, and feeds bursts and the steady rate
 * into Emit, which adds particles through Spawn up to the cap. Positions are kept in world space
 * and become pixels only in Draw, where size and colour follow from age. Particles go on moving
 * after emission stops.
 */
#include "engine/render/ParticleSystem.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {
// A white disc with a soft rim, made once: the default particle.
std::shared_ptr<const Raster> Disc() {
    // Held for the life of the process, so the raster keeps one id and a backend can reuse its
    // texture for every emitter.
    static std::shared_ptr<const Raster> disc = [] {
        constexpr int n = 64;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return std::shared_ptr<const Raster>();
        for (int y = 0; y < n; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Solid out to three quarters of the radius, then fading to nothing at the rim: r
                // = 0.9 gives an alpha of 0.4.
                const float a = std::clamp((1.0f - r) / 0.25f, 0.0f, 1.0f);
                row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                row[x * 4 + 3] = static_cast<Uint8>(a * 255);
            }
        }
        return std::make_shared<const Raster>(s, "particle");
    }();
    return disc;
}
}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Playing again while running changes nothing: the cycle is not restarted and its bursts do
    // not fire twice.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    // Bursts at time 0 fire at once, so a one-shot effect shows on the frame it is played.
    for (const auto& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // The cap is tested before each spawn; what does not fit is dropped, not saved for later. A
    // negative count or cap emits nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Vec3 origin = transform().position();
    const float base = std::atan2(direction.y, direction.x);
    const float spread = std::clamp(spreadAngle, 0.0f, 360.0f) * kDeg2Rad;
    // The cone is centred on `direction`: a spread of 90 degrees gives up to 45 to either side.
    const float angle = base + (Random::Value() - 0.5f) * spread;
    const float ringAngle = Random::Value() * 2 * kPi;
    // The square root spreads particles evenly over the disc's area; a plain random radius would
    // crowd them at the centre.
    const float ring = shapeRadius * std::sqrt(Random::Value());
    Particle p;
    p.position = Vec2{origin.x + std::cos(ringAngle) * ring, origin.y + std::sin(ringAngle) * ring};
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
    p.age = 0;
    // Never zero, because Draw divides the age by it.
    p.lifetime = std::max(0.001f, startLifetime);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        // Exact for constant gravity, so the path does not depend on the frame rate.
        p.position += p.velocity * dt + gravity * (0.5f * dt * dt);
        p.velocity += gravity * dt;
    }
    // The dead go before anything is emitted, which frees their room under `maxParticles` for this
    // frame's newcomers.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const float before = cycleTime_;
    cycleTime_ += dt;
    const float cycle = std::max(0.001f, duration);
    const float end = std::min(cycleTime_, cycle);
    // Open at `before` and closed at `end`, so a burst on a frame boundary fires once. Bursts at
    // time 0 are left to Play and to the wrap below.
    for (const auto& b : bursts)
        if (b.time > before && b.time <= end) Emit(b.count);
    const float emitting = end - before;
    if (emitting > 0) {
        rateCarry_ += std::max(0.0f, rateOverTime) * emitting;
        // Only whole particles are emitted and the fraction waits: 10 per second at 0.016 s adds
        // 0.16 a frame, so the seventh frame reaches 1.12, emits one and keeps 0.12.
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (cycleTime_ >= cycle) {
        if (looping) {
            // The part of this frame past the cycle's end starts the next one.
            cycleTime_ = std::fmod(cycleTime_, cycle);
            for (const auto& b : bursts)
                if (b.time <= cycleTime_) Emit(b.count);
            // Added to the carry only, so these particles come out with the next frame's share.
            rateCarry_ += std::max(0.0f, rateOverTime) * cycleTime_;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Draw(DrawList& list) {
    if (particles_.empty()) return;
    std::shared_ptr<const Raster> raster;
    const View& view = list.view();
    const float k = view.pixelsPerUnit();
    // One raster serves the whole batch, so it is asked for at the larger of the two sizes and
    // scaled down for smaller particles.
    const float biggest = std::max(startSize, endSize) * k;
    if (sprite && !sprite->missing()) {
        raster = sprite->RasterFor(biggest, biggest);
        if (!raster) return;
    } else {
        raster = Disc();
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const auto& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c = Lerp(startColor, endColor, t);
        if (c.a <= 0) continue;
        const float half = Lerp(startSize, endSize, t) * k * 0.5f;
        if (half <= 0) continue;
        const Vec2 centre = view.ToPixels(p.position);
        const int first = static_cast<int>(v.size());
        v.push_back(Vertex{{centre.x - half, centre.y - half}, c, {0, 0}});
        v.push_back(Vertex{{centre.x + half, centre.y - half}, c, {1, 0}});
        v.push_back(Vertex{{centre.x + half, centre.y + half}, c, {1, 1}});
        v.push_back(Vertex{{centre.x - half, centre.y + half}, c, {0, 1}});
        idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    list.AddTriangles(TextureSource{raster, nullptr}, std::move(v), std::move(idx));
}

}  // namespace engine
