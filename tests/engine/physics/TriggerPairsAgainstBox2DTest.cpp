// The world finds the pairs of trigger bodies without Box2D's broad phase.
// These cases run the same moves through Box2D the way the world used it
// before (every collider a Box2D body, moved with SetTransform, a zero-time
// step, pairs entering in the order Box2D begins their contacts) and expect
// the same enters and leaves in the same frames, and in the same order where
// Box2D's order follows from when the pairs' boxes met. Pairs whose boxes met
// in the same step and that begin in the same step too come in the order of
// Box2D's tree, whose shape the world does not copy: cases where that
// happens compare each frame's events as a set.
#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using testsupport::Journal;

namespace {

// Box2D as the answer: one body per collider, created and moved in the
// world's order, from the same transforms.
class Box2DReference : public b2ContactListener {
public:
    Box2DReference() : world_(b2Vec2(0, -9.81f)) { world_.SetContactListener(this); }

    void Add(engine::Collider2D* c) { items_.push_back({c}); }

    // One frame: bodies to their transforms, a step of zero time, then what
    // each side hears, pair by pair in the order the pairs first touched.
    std::vector<std::string> Step() {
        for (Item& it : items_) Sync(it);
        world_.Step(0.0f, 8, 3);
        std::vector<std::string> heard;
        for (Pair& p : pairs_) {
            if ((p.touching > 0) == p.reported) continue;
            const std::string a = Name(p.a), b = Name(p.b);
            const char* what = p.touching > 0 ? " enter " : " exit ";
            heard.push_back(a + what + b);
            heard.push_back(b + what + a);
            p.reported = p.touching > 0;
        }
        std::erase_if(pairs_, [](const Pair& p) { return !p.reported && p.touching == 0; });
        return heard;
    }

    void BeginContact(b2Contact* c) override { Changed(c, +1); }
    void EndContact(b2Contact* c) override { Changed(c, -1); }

private:
    struct Item {
        engine::Collider2D* collider;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        unsigned version = ~0u;
        engine::Vec2 scale{0, 0};
    };
    struct Pair {
        std::size_t a, b;
        int touching = 0;
        bool reported = false;
    };

    // Where the world places a body: the plane's part of the transform.
    void Sync(Item& it) {
        const engine::Transform& t = it.collider->transform();
        if (it.body && t.version() == it.version) return;
        it.version = t.version();
        const engine::Mat4& m = t.localToWorldMatrix();
        const engine::Vec2 cx{m.m[0][0], m.m[0][1]}, cy{m.m[1][0], m.m[1][1]};
        const float sx = cx.Length();
        const float angle = sx > 1e-9f ? std::atan2(cx.y, cx.x) : 0.0f;
        const engine::Vec2 ux = sx > 1e-9f ? cx / sx : engine::Vec2{1, 0};
        const engine::Vec2 scale{sx, ux.x * cy.y - ux.y * cy.x};
        const b2Vec2 at(m.m[3][0], m.m[3][1]);
        if (!it.body) {
            b2BodyDef def;
            def.type = it.collider->isTrigger ? b2_dynamicBody : b2_kinematicBody;
            def.position = at;
            def.angle = angle;
            def.allowSleep = false;
            def.gravityScale = 0;
            it.body = world_.CreateBody(&def);
        } else {
            it.body->SetTransform(at, angle);
        }
        if (it.fixture && scale.x == it.scale.x && scale.y == it.scale.y) return;
        if (it.fixture) it.body->DestroyFixture(it.fixture);
        it.scale = scale;
        Build(it);
    }

    void Build(Item& it) {
        b2FixtureDef def;
        def.isSensor = it.collider->isTrigger;
        def.density = 1;
        def.userData.pointer = static_cast<uintptr_t>(&it - items_.data());
        b2CircleShape circle;
        b2PolygonShape box;
        const engine::Vec2 s = it.scale;
        if (auto* c = dynamic_cast<engine::CircleCollider2D*>(it.collider)) {
            circle.m_radius = c->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            def.shape = &circle;
        } else {
            const engine::Vec2 h = static_cast<engine::BoxCollider2D*>(it.collider)->size / 2;
            const b2Vec2 v[4] = {
                {-h.x * s.x, -h.y * s.y}, {h.x * s.x, -h.y * s.y}, {h.x * s.x, h.y * s.y}, {-h.x * s.x, h.y * s.y}};
            box.Set(v, 4);
            def.shape = &box;
        }
        it.fixture = it.body->CreateFixture(&def);
    }

    void Changed(b2Contact* c, int by) {
        const std::size_t a = c->GetFixtureA()->GetUserData().pointer, b = c->GetFixtureB()->GetUserData().pointer;
        for (Pair& p : pairs_)
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
                p.touching += by;
                return;
            }
        if (by > 0) pairs_.push_back({a, b, 1});
    }

    std::string Name(std::size_t i) const { return items_[i].collider->gameObject().name(); }

    b2World world_;
    std::vector<Item> items_;
    std::vector<Pair> pairs_;
};

class TriggerPairsAgainstBox2DTest : public testsupport::PhysicsTest {
protected:
    template <typename C>
    C* Add(const std::string& name, engine::Vec3 pos, bool trigger) {
        C* c = Make<C>(name, pos, trigger);
        reference_->Add(c);
        return c;
    }
    engine::BoxCollider2D* Box(const std::string& name, engine::Vec3 pos, bool trigger, engine::Vec2 size = {1, 1}) {
        auto* c = Add<engine::BoxCollider2D>(name, pos, trigger);
        c->size = size;
        return c;
    }
    engine::CircleCollider2D* Circle(const std::string& name, engine::Vec3 pos, bool trigger, float radius = 0.5f) {
        auto* c = Add<engine::CircleCollider2D>(name, pos, trigger);
        c->radius = radius;
        return c;
    }
    enum class Order { Same, Any };
    // Runs `frames` frames, `move(frame)` before each, and compares every frame's events.
    void Expect(int frames, const std::function<void(int)>& move, Order order = Order::Same) {
        int heard = 0;
        for (int f = 0; f < frames; ++f) {
            move(f);
            Journal().clear();
            Frame();
            std::vector<std::string> expected = reference_->Step();
            std::vector<std::string> got = Journal();
            if (order == Order::Any) {
                std::sort(expected.begin(), expected.end());
                std::sort(got.begin(), got.end());
            }
            ASSERT_EQ(got, expected) << "frame " << f;
            heard += static_cast<int>(expected.size());
        }
        EXPECT_GT(heard, 0) << "the case does meet triggers";
    }
    std::unique_ptr<Box2DReference> reference_ = std::make_unique<Box2DReference>();
};

TEST_F(TriggerPairsAgainstBox2DTest, ATriggerSweepingAlongARowOfOverlappingBoxes) {
    auto* mover = Circle("Mover", {-5, 0.2f, 0}, true, 0.3f);
    for (int i = 0; i < 6; ++i) Box("Box" + std::to_string(i), {-3.0f + i * 1.1f, 0, 0}, false, {1.3f, 1});
    Expect(240, [&](int f) {
        const float x = -5 + 10 * std::fabs(std::sin(f * 0.02f));  // there and back, faster in the middle
        mover->transform().setPosition({x, 0.2f, 0});
    });
}

TEST_F(TriggerPairsAgainstBox2DTest, TriggersCrossingEachOtherAndASolidColliderBetween) {
    auto* a = Box("A", {-4, 0, 0}, true, {0.8f, 0.8f});
    auto* b = Circle("B", {4, 0.3f, 0}, true, 0.4f);
    Box("Wall", {0, 0, 0}, false, {0.5f, 3});
    auto* c = Circle("C", {0, -3, 0}, true, 0.6f);
    Expect(200, [&](int f) {
        a->transform().setPosition({-4 + f * 0.05f, 0, 0});
        b->transform().setPosition({4 - f * 0.045f, 0.3f, 0});
        c->transform().setPosition({0, -3 + f * 0.035f, 0});
    });
}

TEST_F(TriggerPairsAgainstBox2DTest, ManyPairsBeginningAndEndingInOneFrame) {
    // Created overlapping at once, then the trigger jumps away and back: every pair at once each time
    // (their boxes meet in the same step: Box2D's tree orders them).
    auto* mouth = Box("Mouth", {0, 0, 0}, true, {2, 2});
    for (int i = 0; i < 5; ++i) Circle("Coin" + std::to_string(i), {-0.8f + i * 0.4f, 0.1f * i, 0}, i % 2 == 0);
    Expect(
        40,
        [&](int f) {
            if (f == 10) mouth->transform().setPosition({10, 0, 0});
            if (f == 20) mouth->transform().setPosition({0, 0, 0});
            if (f == 30) mouth->transform().setPosition({0.3f, -0.2f, 0});
        },
        Order::Any);
}

TEST_F(TriggerPairsAgainstBox2DTest, PairsWhoseBoxesMetInDifferentFramesBeginTogether) {
    // Two boxes close by on either side: the mover's box reaches the near one
    // frames before the far one, then a jump puts it inside both at once.
    auto* mover = Box("Mover", {-3, 0, 0}, true, {0.5f, 0.5f});
    Box("Near", {-1.2f, 0, 0}, false, {1, 1});
    Box("Far", {0.2f, 0, 0}, false, {1, 1});
    Circle("Above", {-0.5f, 0.9f, 0}, true, 0.4f);
    Expect(80, [&](int f) {
        if (f < 20) mover->transform().setPosition({-3 + f * 0.06f, 0, 0});
        if (f == 20) mover->transform().setPosition({-0.5f, 0.4f, 0});
        if (f == 50) mover->transform().setPosition({-0.5f, -3, 0});
        if (f == 60) mover->transform().setPosition({-0.5f, 0.4f, 0});
    });
}

TEST_F(TriggerPairsAgainstBox2DTest, ARotatingTriggerBarSweepingSolidCircles) {
    auto* bar = Box("Bar", {0, 0, 0}, true, {4, 0.3f});
    for (int i = 0; i < 6; ++i) {
        const float a = i * 1.047f;
        Circle("Ball" + std::to_string(i), {1.5f * std::cos(a), 1.5f * std::sin(a), 0}, false, 0.25f);
    }
    // Its box meets balls on both ends in the same step, and they begin together.
    Expect(
        180,
        [&](int f) {
            bar->transform().setEulerAngles({0, 0, f * 4.0f});
        },
        Order::Any);
}

TEST_F(TriggerPairsAgainstBox2DTest, ObjectsWanderingAtRandom) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-2.5f, 2.5f), step(-0.15f, 0.15f), unit(0, 1);
    std::vector<engine::Collider2D*> all;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "O" + std::to_string(i);
        const engine::Vec3 at{pos(rng), pos(rng), 0};
        const bool trigger = i % 3 != 2;
        if (i % 2 == 0)
            all.push_back(Box(name, at, trigger, {0.4f + unit(rng), 0.4f + unit(rng)}));
        else
            all.push_back(Circle(name, at, trigger, 0.2f + 0.5f * unit(rng)));
    }
    Expect(
        400,
        [&](int) {
            for (engine::Collider2D* c : all) {
                const engine::Vec3 p = c->transform().position();
                const float r = unit(rng);
                if (r < 0.05f)
                    c->transform().setPosition({pos(rng), pos(rng), 0});
                else if (r < 0.6f)
                    c->transform().setPosition(p + engine::Vec3{step(rng), step(rng), 0});
            }
        },
        Order::Any);
}

}  // namespace
