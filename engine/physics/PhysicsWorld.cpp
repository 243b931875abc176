#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointerEvents.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
PhysicsWorld::DrawingOrderHook& OrderHook() {
    static PhysicsWorld::DrawingOrderHook hook;
    return hook;
}

// Sends `call` to every live component of the object of `about`'s partner.
template <typename F>
void SendToObject(SceneObject& o, F&& call) {
    const auto components = o.components();  // callbacks may add or remove components
    for (const auto& c : components)
        if (c->IsAlive()) call(*c);
}

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }

std::pair<const void*, const void*> PairKey(const void* a, const void* b) {
    return std::less<const void*>{}(a, b) ? std::pair{a, b} : std::pair{b, a};
}

// Where an object sits for Box2D: position and angle in the plane, and the
// scale its shapes take (y negative when the transform mirrors).
struct Placement {
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
    float z = 0;
    Vec2 cx{1, 0}, cy{0, 1};  // the plane's axes they come from
};

// `was` is the last placement: a move that keeps the axes keeps their angle
// and scale (no atan2 for the usual frame of something sliding along).
Placement PlacementOf(const SceneObject& o, const Placement& was) {
    const Mat4& m = o.transform().localToWorldMatrix();
    const Vec2 cx{m.m[0][0], m.m[0][1]}, cy{m.m[1][0], m.m[1][1]};
    Placement p = was;
    p.position = {m.m[3][0], m.m[3][1]};
    p.z = m.m[3][2];
    if (cx.x == was.cx.x && cx.y == was.cx.y && cy.x == was.cy.x && cy.y == was.cy.y) return p;
    p.cx = cx;
    p.cy = cy;
    const float sx = cx.Length();
    p.angle = sx > 1e-9f ? std::atan2(cx.y, cx.x) : 0.0f;
    const Vec2 ux = sx > 1e-9f ? cx / sx : Vec2{1, 0};
    p.scale = {sx, ux.x * cy.y - ux.y * cy.x};
    return p;
}

std::size_t HashCombine(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
std::size_t HashFloat(float f) { return std::bit_cast<std::uint32_t>(f); }
}  // namespace

// ---------------------------------------------------------------- records

struct PhysicsWorld::ColliderEntry {
    Collider2D* collider = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::size_t builtKey = 0;
    bool built = false;
};

struct PhysicsWorld::Body {
    SceneObject* object = nullptr;  // alive while the body is: its colliders remove themselves first
    b2Body* body = nullptr;
    std::vector<ColliderEntry> colliders;
    unsigned version = ~0u;
    Placement placement;
    b2BodyType type = b2_kinematicBody;
    bool simulated = false;
    bool settingsChanged = true;
    std::weak_ptr<Component> rigidbody;  // looked up again when settings change
    Rigidbody2D* rigidbodyRaw = nullptr;
};

// Two colliders that touch (or did), 2D or 3D. Enter and leave are sent when
// `touching` crosses zero, at the next dispatch.
struct PhysicsWorld::Pair {
    std::weak_ptr<Component> a, b;
    const void* ra = nullptr;
    const void* rb = nullptr;
    bool is3D = false;
    int touching = 0;           // touching fixture pairs (2D), or 0/1 (3D)
    bool reported = false;      // enter sent, leave not yet
    bool entering = false;      // the enter is being delivered right now
    bool leaveWaiting = false;  // dropped during its own enter: the leave follows it
    bool dead = false;
};

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.ContactChanged(c->GetFixtureA(), c->GetFixtureB(), true); }
    void EndContact(b2Contact* c) override { w_.ContactChanged(c->GetFixtureA(), c->GetFixtureB(), false); }

private:
    PhysicsWorld& w_;
};

// ---------------------------------------------------------------- the world

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
    PhysicsWorld& w = engine.AddSystem<PhysicsWorld>();
    engine.AddHook(FramePhase::Physics, [&w] { w.Step(Time::deltaTime()); });
    PointerEvents& p = engine.AddSystem<PointerEvents>();
    engine.AddHook(FramePhase::PointerEvents, [&p] { p.Dispatch(); });
    return w;
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The scene is gone by now (systems outlive it); nothing is left to tell.
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::SetDrawingOrderHook(DrawingOrderHook hook) { OrderHook() = std::move(hook); }

PhysicsWorld::Body* PhysicsWorld::BodyOf(SceneObject* o) {
    auto it = bodyOf_.find(o);
    return it == bodyOf_.end() ? nullptr : it->second;
}

void PhysicsWorld::Add(Collider2D* c) {
    SceneObject* o = &c->gameObject();
    Body* b = BodyOf(o);
    if (!b) {
        bodies_.push_back(std::make_unique<Body>());
        b = bodies_.back().get();
        b->object = o;
        bodyOf_[o] = b;
    }
    for (auto& e : b->colliders)
        if (e.collider == c) return;
    b->colliders.push_back(ColliderEntry{c, {}, 0, false});
    b->settingsChanged = true;
}

void PhysicsWorld::Remove(Collider2D* c) {
    Body* b = BodyOf(&c->gameObject());
    if (!b) return;
    auto it = std::find_if(b->colliders.begin(), b->colliders.end(), [&](auto& e) { return e.collider == c; });
    if (it == b->colliders.end()) return;
    DestroyFixtures(*b, *it);
    b->colliders.erase(it);
    b->settingsChanged = true;
    if (b->colliders.empty()) RemoveBody(*b);
    DropPairsOf(c);
}

void PhysicsWorld::BodySettingsChanged(SceneObject* o) {
    if (Body* b = BodyOf(o)) b->settingsChanged = true;
}

void PhysicsWorld::RemoveBody(Body& b) {
    for (auto& e : b.colliders) DestroyFixtures(b, e);
    if (b.body) world_->DestroyBody(b.body);
    b.body = nullptr;
    bodyOf_.erase(b.object);
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == &b; });
}

void PhysicsWorld::DestroyFixtures(Body& b, ColliderEntry& e) {
    for (b2Fixture* f : e.fixtures) b.body->DestroyFixture(f);  // ends its contacts: ContactChanged
    e.fixtures.clear();
    e.built = false;
}

void PhysicsWorld::BuildFixtures(Body& b, ColliderEntry& e) {
    DestroyFixtures(b, e);
    Collider2D& c = *e.collider;
    const Collider2D::LocalShape shape = c.Shape();
    const Vec2 s = b.placement.scale;
    auto scaled = [&](Vec2 p) { return b2Vec2((p.x + c.offset.x) * s.x, (p.y + c.offset.y) * s.y); };
    b2FixtureDef def;
    // A simulated body's solid colliders are solid; a follower is all sensors
    // when dynamic (it carries a trigger) and all solid when kinematic.
    def.isSensor = b.simulated ? c.isTrigger : b.type == b2_dynamicBody;
    def.density = 1.0f;
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    e.built = true;
    if (shape.circle) {
        const float r = shape.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        if (!(r > b2_linearSlop)) return;  // scaled to nothing: no contacts until it grows back
        b2CircleShape circle;
        circle.m_p = scaled(shape.centre);
        circle.m_radius = r;
        def.shape = &circle;
        e.fixtures.push_back(b.body->CreateFixture(&def));
        return;
    }
    for (const auto& piece : shape.pieces) {
        b2Vec2 v[b2_maxPolygonVertices];
        const int n = std::min<int>(static_cast<int>(piece.size()), b2_maxPolygonVertices);
        float area = 0;
        for (int i = 0; i < n; ++i) v[i] = scaled(piece[static_cast<std::size_t>(i)]);
        bool tooShort = false;
        for (int i = 0; i < n; ++i) {
            const b2Vec2 a = v[i], d = v[(i + 1) % n];
            area += a.x * d.y - d.x * a.y;
            if ((d - a).Length() < b2_linearSlop) tooShort = true;
        }
        if (n < 3 || tooShort || std::fabs(area) * 0.5f < 1e-6f) continue;  // Box2D would replace it with a unit box
        b2PolygonShape poly;
        poly.Set(v, n);
        def.shape = &poly;
        e.fixtures.push_back(b.body->CreateFixture(&def));
    }
}

void PhysicsWorld::SyncBody(Body& b) {
    SceneObject& o = *b.object;
    if (b.settingsChanged) {
        Rigidbody2D* found = o.GetComponent<Rigidbody2D>();
        b.rigidbody = found ? found->shared_from_this() : std::shared_ptr<Component>();
        b.rigidbodyRaw = found;
    }
    // The raw pointer is read only while the handle says the component is there (main thread only).
    const Rigidbody2D* rb = b.rigidbodyRaw && !b.rigidbody.expired() && b.rigidbodyRaw->IsAlive() &&
                                    b.rigidbodyRaw->enabled()
                                ? b.rigidbodyRaw
                                : nullptr;
    const bool simulated = rb && rb->bodyType == RigidbodyType2D::Dynamic;
    bool anyTrigger = false;
    for (auto& e : b.colliders) anyTrigger |= e.collider->isTrigger;
    const b2BodyType type = simulated || anyTrigger ? b2_dynamicBody : b2_kinematicBody;

    const unsigned version = o.transform().version();
    const bool moved = version != b.version;
    if (moved) b.placement = PlacementOf(o, b.placement);
    bool rebuildAll = false;
    if (!b.body) {
        b2BodyDef def;
        def.type = type;
        def.position = B2(b.placement.position);
        def.angle = b.placement.angle;
        def.allowSleep = simulated;
        def.gravityScale = simulated ? rb->gravityScale : 0.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body = world_->CreateBody(&def);
        b.type = type;
        b.simulated = simulated;
        rebuildAll = true;
    } else if (type != b.type || simulated != b.simulated) {
        b.body->SetType(type);
        b.body->SetSleepingAllowed(simulated);
        b.type = type;
        b.simulated = simulated;
        rebuildAll = true;
    }
    const float gravityScale = simulated ? rb->gravityScale : 0.0f;
    if (b.body->GetGravityScale() != gravityScale) b.body->SetGravityScale(gravityScale);
    b.settingsChanged = false;

    if (moved) {
        b.body->SetTransform(B2(b.placement.position), b.placement.angle);
        if (!b.simulated) {
            b.body->SetLinearVelocity({0, 0});
            b.body->SetAngularVelocity(0);
        } else {
            b.body->SetAwake(true);
        }
        b.version = version;
    }
    for (auto& e : b.colliders) {
        std::size_t key = HashCombine(e.collider->ShapeKey(), std::hash<bool>{}(e.collider->isTrigger));
        key = HashCombine(key, HashFloat(e.collider->offset.x));
        key = HashCombine(key, HashFloat(e.collider->offset.y));
        key = HashCombine(key, HashFloat(b.placement.scale.x));
        key = HashCombine(key, HashFloat(b.placement.scale.y));
        if (rebuildAll || !e.built || key != e.builtKey) {
            BuildFixtures(b, e);
            e.builtKey = key;
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
}

void PhysicsWorld::WriteBackSimulated() {
    for (auto& bp : bodies_) {
        Body& b = *bp;
        if (!b.simulated || !b.body || !b.body->IsAwake()) continue;
        Transform& t = b.object->transform();
        const b2Vec2 p = b.body->GetPosition();
        t.setPosition({p.x, p.y, b.placement.z});
        const Vec3 e = t.eulerAngles();
        t.setEulerAngles({e.x, e.y, b.body->GetAngle() * kRad2Deg});
        b.version = t.version();
        b.placement.position = {p.x, p.y};
        b.placement.angle = b.body->GetAngle();
        b.placement.cx = {std::numeric_limits<float>::quiet_NaN(), 0};  // the next move works its angle out anew
    }
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    world_->SetGravity(B2(gravity));
    // With nothing simulated, a step of zero time updates the contacts (and so
    // the triggers) without solving bodies that only follow their transforms.
    const bool anySimulated = std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->simulated; });
    world_->Step(anySimulated ? std::max(0.0f, dt) : 0.0f, 8, 3);
    WriteBackSimulated();
    Step3D();
    DispatchTriggers();
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::ContactChanged(b2Fixture* fa, b2Fixture* fb, bool begin) {
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb || ca == cb) return;
    const auto key = PairKey(ca, cb);
    auto it = pairIndex_.find(key);
    if (begin) {
        if (!ca->isTrigger && !cb->isTrigger) return;  // two solid colliders: no events
        if (it == pairIndex_.end() || pairs_[it->second].dead) {
            Pair p;
            p.a = ca->shared_from_this();
            p.b = cb->shared_from_this();
            p.ra = ca;
            p.rb = cb;
            pairs_.push_back(std::move(p));
            pairIndex_[key] = pairs_.size() - 1;
            it = pairIndex_.find(key);
        }
        ++pairs_[it->second].touching;
    } else if (it != pairIndex_.end() && pairs_[it->second].touching > 0) {
        --pairs_[it->second].touching;
    }
}

namespace {
// Each side's components hear about the other.
template <typename C, typename F>
void SendBoth(Component& a, Component& b, F&& call) {
    auto& ca = static_cast<C&>(a);
    auto& cb = static_cast<C&>(b);
    SendToObject(ca.gameObject(), [&](Component& x) { call(x, cb); });
    SendToObject(cb.gameObject(), [&](Component& x) { call(x, ca); });
}
void SendEnter(bool is3D, Component& a, Component& b) {
    if (is3D)
        SendBoth<Collider3D>(a, b, [](Component& x, Collider3D& o) { x.OnTriggerEnter3D(o); });
    else
        SendBoth<Collider2D>(a, b, [](Component& x, Collider2D& o) { x.OnTriggerEnter2D(o); });
}
void SendExit(bool is3D, Component& a, Component& b) {
    if (is3D)
        SendBoth<Collider3D>(a, b, [](Component& x, Collider3D& o) { x.OnTriggerExit3D(o); });
    else
        SendBoth<Collider2D>(a, b, [](Component& x, Collider2D& o) { x.OnTriggerExit2D(o); });
}
}  // namespace

// Sends what changed since the last dispatch, pair by pair in the order the
// pairs first touched. A callback may disable colliders: their pairs are
// settled at once (DropPairsOf); a pair whose enter was still waiting is
// dropped unheard, and one whose enter is being delivered finishes it and
// then hears its leave, so both sides always hear enter and leave in pairs.
void PhysicsWorld::DispatchTriggers() {
    ++dispatching_;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].dead) continue;
        if ((pairs_[i].touching > 0) == pairs_[i].reported) {
            if (!pairs_[i].reported) pairs_[i].dead = true;  // touched and parted within one step
            continue;
        }
        auto a = pairs_[i].a.lock();
        auto b = pairs_[i].b.lock();
        if (!a || !b) {
            pairs_[i].dead = true;
            continue;
        }
        const bool is3D = pairs_[i].is3D;
        if (pairs_[i].touching > 0) {
            if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            pairs_[i].reported = true;
            pairs_[i].entering = true;
            SendEnter(is3D, *a, *b);
            pairs_[i].entering = false;
            if (pairs_[i].leaveWaiting) {
                pairs_[i].leaveWaiting = false;
                SendExit(is3D, *a, *b);
            }
        } else {
            pairs_[i].reported = false;
            pairs_[i].dead = true;  // done until it touches again
            SendExit(is3D, *a, *b);
        }
    }
    --dispatching_;
    CompactPairs();
}

void PhysicsWorld::DropPairsOf(const void* collider) {
    struct Leave {
        std::shared_ptr<Component> a, b;
        bool is3D;
    };
    std::vector<Leave> leaving;
    for (auto& p : pairs_) {
        if (p.dead || (p.ra != collider && p.rb != collider)) continue;
        p.dead = true;
        if (!p.reported) continue;
        p.reported = false;
        if (p.entering) {
            p.leaveWaiting = true;
            continue;
        }
        auto a = p.a.lock();
        auto b = p.b.lock();
        if (a && b) leaving.push_back({a, b, p.is3D});
    }
    ++dispatching_;
    for (auto& l : leaving) SendExit(l.is3D, *l.a, *l.b);
    --dispatching_;
    CompactPairs();
}

void PhysicsWorld::CompactPairs() {
    if (dispatching_ > 0) return;
    if (std::none_of(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.dead; })) return;
    std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
    pairIndex_.clear();
    for (std::size_t i = 0; i < pairs_.size(); ++i) pairIndex_[PairKey(pairs_[i].ra, pairs_[i].rb)] = i;
}

// ---------------------------------------------------------------- 3D boxes

void PhysicsWorld::Add(Collider3D* c) {
    if (std::find(boxes_.begin(), boxes_.end(), c) == boxes_.end()) boxes_.push_back(c);
}

void PhysicsWorld::Remove(Collider3D* c) {
    std::erase(boxes_, c);
    DropPairsOf(c);
}

// A handful of boxes at most: every pair is tested.
void PhysicsWorld::Step3D() {
    for (auto& p : pairs_)
        if (p.is3D && !p.dead) p.touching = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
            Collider3D* a = boxes_[i];
            Collider3D* b = boxes_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (!a->WorldBounds().Overlaps(b->WorldBounds())) continue;
            const auto key = PairKey(a, b);
            auto it = pairIndex_.find(key);
            if (it == pairIndex_.end() || pairs_[it->second].dead) {
                Pair p;
                p.a = a->shared_from_this();
                p.b = b->shared_from_this();
                p.ra = a;
                p.rb = b;
                p.is3D = true;
                pairs_.push_back(std::move(p));
                pairIndex_[key] = pairs_.size() - 1;
                it = pairIndex_.find(key);
            }
            pairs_[it->second].touching = 1;
        }
}

// ---------------------------------------------------------------- queries

int PhysicsWorld::SceneOrder(const SceneObject& o) {
    Scene* s = o.scene();
    if (!s) return 0;
    if (sceneOrderVersion_ != s->structureVersion()) {
        sceneOrder_.clear();
        int i = 0;
        s->ForEachObject([&](SceneObject& x) {
            sceneOrder_[&x] = i++;
            return true;
        });
        sceneOrderVersion_ = s->structureVersion();
    }
    auto it = sceneOrder_.find(&o);
    return it == sceneOrder_.end() ? 0 : it->second;
}

template <typename T>
void PhysicsWorld::SortByDepth(std::vector<T>& items, const std::function<Collider2D*(const T&)>& colliderOf,
                               const std::function<float(const T&)>& depthOf) {
    struct Key {
        float depth;
        int order, scene;
    };
    std::vector<std::pair<Key, T>> keyed;
    keyed.reserve(items.size());
    for (auto& it : items) {
        const SceneObject& o = colliderOf(it)->gameObject();
        keyed.push_back({Key{depthOf(it), OrderHook() ? OrderHook()(o) : 0, SceneOrder(o)}, it});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first.depth != y.first.depth) return x.first.depth < y.first.depth;
        if (x.first.order != y.first.order) return x.first.order > y.first.order;
        return x.first.scene > y.first.scene;
    });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

bool PhysicsWorld::ColliderOverlapsPoint(const Collider2D& c, Vec2 p) {
    SyncTransforms();
    Body* b = BodyOf(&c.gameObject());
    if (!b) return false;
    for (auto& e : b->colliders)
        if (e.collider == &c)
            for (b2Fixture* f : e.fixtures)
                if (f->TestPoint(B2(p))) return true;
    return false;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p) {
    SyncTransforms();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (c && f->TestPoint(point) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return true;
        }
    } q;
    q.point = B2(p);
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    std::vector<Collider2D*> out = std::move(q.found);
    SortByDepth<Collider2D*>(
        out, [](Collider2D* const& c) { return c; },
        [this](Collider2D* const& c) { return BodyOf(&c->gameObject())->placement.z; });
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p) {
    auto all = OverlapPointAll(p);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> PhysicsWorld::GetRayIntersectionAll(const Ray& ray, float maxDistance) {
    SyncTransforms();
    std::vector<RaycastHit2D> hits;
    const Vec3 d = ray.direction.Normalized();
    if (std::fabs(d.z) < 1e-6f) return hits;  // parallel to every collider's plane
    for (auto& bp : bodies_) {
        Body& b = *bp;
        const float t = (b.placement.z - ray.origin.z) / d.z;
        if (t < 0 || t > maxDistance) continue;
        const Vec3 at = ray.origin + d * t;
        for (auto& e : b.colliders)
            for (b2Fixture* f : e.fixtures)
                if (f->TestPoint(B2(at.xy()))) {
                    hits.push_back({e.collider, at, t});
                    break;
                }
    }
    SortByDepth<RaycastHit2D>(
        hits, [](const RaycastHit2D& h) { return h.collider; }, [](const RaycastHit2D& h) { return h.distance; });
    return hits;
}

std::optional<RaycastHit2D> PhysicsWorld::GetRayIntersection(const Ray& ray, float maxDistance) {
    auto all = GetRayIntersectionAll(ray, maxDistance);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// ---------------------------------------------------------------- static access

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapPointAll(p) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapPoint(Vec2 p) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapPoint(p) : nullptr;
}
std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->GetRayIntersectionAll(ray, maxDistance) : std::vector<RaycastHit2D>{};
}
std::optional<RaycastHit2D> Physics2D::GetRayIntersection(const Ray& ray, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->GetRayIntersection(ray, maxDistance) : std::nullopt;
}

}  // namespace engine
