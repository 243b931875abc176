// Particle counts over time: bursts, rate, lifetime, the cap, play and stop.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// Counts living particles after a given time, using systems that Make leaves silent and empty so
// that a test sees only what it asked for. The drawing test also installs a recording backend and
// compares what is drawn.
class ParticleSystemTest : public testsupport::RenderTest {
protected:
    engine::ParticleSystem* Make(bool playOnAwake = false) {
        auto* o = scene().CreateObject("Sparks");
        auto* p = o->AddComponent<engine::ParticleSystem>();  // awakes at once: plays when playOnAwake
        // By default the system starts playing as soon as it is added, before any field can be
        // set. Stopping and clearing undo that start.
        p->Stop();
        p->Clear();
        p->playOnAwake = playOnAwake;
        // With no steady emission, particles come only from bursts, Emit or a rate the test sets
        // itself.
        p->rateOverTime = 0;
        return p;
    }
};

// With a lifetime of 0.5 and 10 particles a second, about 10 * 0.5 = 5 are alive at any time. The
// cap cuts 30 + 100 down to 40. The looping case has started cycles at 0, 1 and 2 seconds by 2.5,
// so 3 * 5 = 15.
TEST_F(ParticleSystemTest, BurstsRateLifetimeAndTheCap) {
    struct Case {
        const char* what;
        float rate, lifetime, duration;
        bool looping;
        std::vector<engine::ParticleBurst> bursts;
        int maxParticles;
        float seconds;
        int expected;
    } cases[] = {
        {"a burst at 0 shows at once", 0, 5, 1, true, {{0, 12}}, 500, 0, 12},
        {"a later burst waits for its time", 0, 5, 1, false, {{0.5f, 7}}, 500, 0.4f, 0},
        {"a later burst fires once past its time", 0, 5, 1, false, {{0.5f, 7}}, 500, 0.6f, 7},
        {"rate per second", 10, 5, 2, false, {}, 500, 1, 10},
        {"lifetime ends particles", 10, 0.5f, 5, false, {}, 500, 2, 5},
        {"the cap holds", 100, 5, 5, false, {{0, 30}}, 40, 1, 40},
        {"not looping: emission ends with the cycle", 10, 10, 1, false, {}, 500, 3, 10},
        {"looping: bursts repeat every cycle", 0, 10, 1, true, {{0, 5}}, 500, 2.5f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = Make();
        p->rateOverTime = c.rate;
        p->startLifetime = c.lifetime;
        p->duration = c.duration;
        p->looping = c.looping;
        p->bursts = c.bursts;
        p->maxParticles = c.maxParticles;
        p->Play();
        Seconds(c.seconds);
        // A particle may be born or die just on either side of the last frame, so the count may be
        // off by one.
        EXPECT_NEAR(p->particleCount(), c.expected, 1);
        scene().DestroyImmediate(&p->gameObject());
    }
}

TEST_F(ParticleSystemTest, PlayStopAndPlayOnAwake) {
    auto* auto_ = scene().CreateObject("Auto")->AddComponent<engine::ParticleSystem>();
    EXPECT_TRUE(auto_->isPlaying()) << "plays on awake by default";

    auto* p = Make();
    EXPECT_FALSE(p->isPlaying());
    p->rateOverTime = 20;
    p->startLifetime = 1;
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    Seconds(0.5f);
    const int alive = p->particleCount();
    // 20 a second for half a second gives 10, and with a lifetime of 1 none has died yet.
    EXPECT_NEAR(alive, 10, 1);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    Seconds(0.25f);
    EXPECT_GT(p->particleCount(), 0) << "stopping lets the living fly out";
    EXPECT_LE(p->particleCount(), alive);
    // That makes 1.25 seconds since the stop, longer than the lifetime of 1, so even the youngest
    // particle is gone.
    Seconds(1);
    EXPECT_EQ(p->particleCount(), 0);
    // Emit adds particles straight away, even while the system is stopped.
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);

    // Not looping, the system stops on its own once the cycle is over.
    p->looping = false;
    p->duration = 0.5f;
    p->Play();
    Seconds(0.6f);
    // Playing ends with the cycle at 0.5 seconds, although particles with a lifetime of 1 may
    // still be in the air.
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, DrawnAsOneBatchThatFallsWithGravityAndRepeatsWithTheSeed) {
    auto backend = std::make_shared<engine::NullRenderBackend>(400, 800);
    engine::DrawSystem::Install(*engine_, backend);
    auto* cam = scene().CreateObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 4;

    auto run = [&](std::uint64_t seed) {
        // Seeded before the particles are made, so that two runs with the same seed draw the same
        // random numbers.
        engine::Random::Seed(seed);
        auto* p = Make();
        // Without a starting speed, gravity alone moves the particles, and the lifetime of 10
        // keeps them all alive for the comparison.
        p->startSpeed = 0;
        p->shapeRadius = 0.5f;
        p->gravity = {0, -4};
        p->startLifetime = 10;
        p->Emit(20);
        backend->Reset();
        Frame();
        EXPECT_EQ(backend->draws.size(), 1u);
        // A copy, because later frames add to the list and could move its elements. The checked
        // access throws if nothing was drawn, since the expectation above does not stop the test.
        const engine::RecordedDraw first = backend->draws.at(0);
        EXPECT_EQ(first.texture, "particle");
        // Two triangles for each of the 20 particles, all in one draw.
        EXPECT_EQ(first.triangleCount, 40);
        Seconds(0.5f);
        const engine::RecordedDraw later = backend->draws.back();
        // Half a second at 4 units/s^2 is half a unit down: 50 pixels.
        EXPECT_NEAR(later.min.y - first.min.y, 50, 5);
        // Removes the system so that the next run's frame again holds a single batch.
        scene().DestroyImmediate(&p->gameObject());
        return first;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    // Another seed has to change at least one bound, or the first two runs would match without the
    // seed having mattered.
    EXPECT_FALSE(a.min == c.min && a.max == c.max);
}

}  // namespace
