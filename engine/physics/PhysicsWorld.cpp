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
// One hook serves every world; it is made on first use and may be empty, which SortByDepth checks.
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

// Either order of arguments gives the same key. std::less orders pointers to unrelated objects,
// which a plain < does not guarantee.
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

// Box2D's broad phase keeps a box around each fixture, bigger by a margin,
// and builds it anew only when the shape leaves it (or it has grown far too
// big): b2DynamicTree::MoveProxy. The same rule here, so that the pairs of
// the trigger bodies meet and part when Box2D's would.
const b2Vec2 kMargin(b2_aabbExtension, b2_aabbExtension);

b2AABB Widened(const b2AABB& box, b2Vec2 displacement) {
    b2AABB fat;
    fat.lowerBound = box.lowerBound - kMargin;
    fat.upperBound = box.upperBound + kMargin;
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    (d.x < 0.0f ? fat.lowerBound.x : fat.upperBound.x) += d.x;
    (d.y < 0.0f ? fat.lowerBound.y : fat.upperBound.y) += d.y;
    return fat;
}

// Whether the broad phase would build the fat box anew (and so look for new pairs).
bool Refit(b2AABB& fat, const b2AABB& box, b2Vec2 displacement) {
    const b2AABB wider = Widened(box, displacement);
    if (fat.Contains(box)) {
        b2AABB huge;
        huge.lowerBound = wider.lowerBound - 4.0f * kMargin;
        huge.upperBound = wider.upperBound + 4.0f * kMargin;
        if (huge.Contains(fat)) return false;
    }
    fat = wider;
    return true;
}

bool Usable(const b2AABB& b) {
    return b.lowerBound.x <= b.upperBound.x && b.lowerBound.y <= b.upperBound.y;  // false for NaN too
}

// Two boxes apart by more than this cannot hold shapes Box2D counts as
// touching (b2TestOverlap: closer than 10 epsilon), whatever its rounding.
constexpr float kApart = b2_linearSlop;

bool Apart(const b2AABB& a, const b2AABB& b) {
    return b.lowerBound.x - a.upperBound.x > kApart || b.lowerBound.y - a.upperBound.y > kApart ||
           a.lowerBound.x - b.upperBound.x > kApart || a.lowerBound.y - b.upperBound.y > kApart;
}

std::uint64_t ContactKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
}  // namespace

// ---------------------------------------------------------------- records

// One fixture as the trigger pass sees it.
struct PhysicsWorld::Proxy {
    b2Fixture* fixture = nullptr;
    std::uint32_t serial = 0;  // creation order: stands for Box2D's proxy id
    b2AABB box{};              // the shape's box where it is now
    b2AABB fat{};              // the broad phase's box around it
    unsigned movedIn = 0;      // the pass whose moves include it
    int moveOrder = 0;         // its place among them
};

struct PhysicsWorld::ColliderEntry {
    Collider2D* collider = nullptr;
    std::vector<Proxy> fixtures;
    // Key of the fields and scale the fixtures were built from; SyncBody rebuilds them when it no
    // longer matches.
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
    bool sensed = false;  // a trigger body: out of Box2D's broad phase, its pairs found by SenseTriggerPairs
    // Where a trigger body is: Box2D's own transform of it is not kept up to
    // date (SetTransform works out sine and cosine on every move).
    b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
    float xfAngle = 0;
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
    int touching = 0;           // touching fixture pairs Box2D reports (2D), or 0/1 (3D)
    int sensed = 0;             // touching fixture pairs SenseTriggerPairs found this step
    bool reported = false;      // enter sent, leave not yet
    bool entering = false;      // the enter is being delivered right now
    bool leaveWaiting = false;  // dropped during its own enter: the leave follows it
    bool dead = false;
};

// The trigger pass's working records (SenseTriggerPairs).
struct PhysicsWorld::SweepEntry {
    float minX;  // of the fat box: the sweep's order
    Proxy* proxy;
    Body* body;
    Collider2D* collider;
};

// A fixture pair that touches this step.
struct PhysicsWorld::Touch {
    Contact* contact;
    Collider2D* a;
    Collider2D* b;
};

// A pair whose fat boxes met this step, and where Box2D's broad phase would
// have found it: while looking around the moved proxy `order`, among the
// others newest first.
struct PhysicsWorld::Fresh {
    Contact* contact;
    int order;
    std::uint32_t partner;
};

// Box2D calls these while it steps and when a fixture that has contacts is destroyed. Its world
// may be locked at that moment, so they go no further than counting, and the trigger callbacks
// wait for a dispatch.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.ContactChanged(c->GetFixtureA(), c->GetFixtureB(), true); }
    void EndContact(b2Contact* c) override { w_.ContactChanged(c->GetFixtureA(), c->GetFixtureB(), false); }

private:
    PhysicsWorld& w_;
};

const b2Transform& PhysicsWorld::XfOf(const Body& b) { return b.sensed ? b.xf : b.body->GetTransform(); }

// ---------------------------------------------------------------- the world

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    // A second call must not add the hooks again, or each frame would step twice.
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

// The gravity given here is only a start value; Step writes the `gravity` field over it.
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

// Makes only the record; SyncBody creates the Box2D body and the fixtures at the next step or
// query. Adding the same collider twice changes nothing.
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

// The order counts. Destroying the fixtures first lets ContactChanged lower the counts while the
// pairs are still listed. DropPairsOf comes last because it runs callbacks, which may add or
// remove colliders and leave `b` and `it` dangling.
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
    if (b.sensed) --sensedBodies_;
    proxiesChanged_ = true;
    if (b.body) world_->DestroyBody(b.body);
    b.body = nullptr;
    bodyOf_.erase(b.object);
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == &b; });
}

void PhysicsWorld::DestroyFixtures(Body& b, ColliderEntry& e) {
    for (Proxy& p : e.fixtures) b.body->DestroyFixture(p.fixture);  // ends its contacts: ContactChanged
    if (!e.fixtures.empty()) proxiesChanged_ = true;
    e.fixtures.clear();
    e.built = false;
}

void PhysicsWorld::AddProxy(Body& b, ColliderEntry& e, b2Fixture* f) {
    Proxy p;
    p.fixture = f;
    p.serial = nextSerial_++;
    f->GetShape()->ComputeAABB(&p.box, XfOf(b), 0);
    p.fat = Widened(p.box, b2Vec2(0, 0));
    NoteMove(p);
    e.fixtures.push_back(p);
    proxiesChanged_ = true;
    if (!b.sensed) boxWorldChanged_ = true;
}

void PhysicsWorld::NoteMove(Proxy& p) {
    if (p.movedIn == pass_ + 1) return;  // moved twice before a pass: its first place counts
    p.movedIn = pass_ + 1;
    p.moveOrder = moveCount_++;
}

// After the body moved: each fixture's box, and its fat box where the broad
// phase would build it anew. Box2D walks a body's fixtures newest first.
void PhysicsWorld::MoveProxies(Body& b, b2Vec2 displacement) {
    moving_.clear();
    for (auto& e : b.colliders)
        for (Proxy& p : e.fixtures) moving_.push_back(&p);
    if (moving_.size() > 1)
        std::sort(moving_.begin(), moving_.end(), [](const Proxy* x, const Proxy* y) { return x->serial > y->serial; });
    const b2Transform& xf = XfOf(b);
    for (Proxy* p : moving_) {
        p->fixture->GetShape()->ComputeAABB(&p->box, xf, 0);
        const b2AABB swept = b.simulated ? p->fixture->GetAABB(0) : p->box;
        if (Refit(p->fat, swept, displacement)) {
            NoteMove(*p);
            if (!b.sensed) boxWorldChanged_ = true;
        }
    }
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
        AddProxy(b, e, b.body->CreateFixture(&def));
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
        AddProxy(b, e, b.body->CreateFixture(&def));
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
    const bool sensed = !simulated && anyTrigger;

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
        def.enabled = !sensed;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body = world_->CreateBody(&def);
        b.xf.Set(def.position, def.angle);
        b.xfAngle = def.angle;
        b.type = type;
        b.simulated = simulated;
        sensedBodies_ += static_cast<int>(sensed) - static_cast<int>(b.sensed);
        b.sensed = sensed;
        rebuildAll = true;
    } else if (type != b.type || simulated != b.simulated) {
        b.body->SetType(type);
        b.body->SetSleepingAllowed(simulated);
        if (sensed) {
            b.xf.Set(B2(b.placement.position), b.placement.angle);
            b.xfAngle = b.placement.angle;
        } else {
            b.body->SetTransform(B2(b.placement.position), b.placement.angle);  // Box2D's was left behind
        }
        b.body->SetEnabled(!sensed);
        b.type = type;
        b.simulated = simulated;
        sensedBodies_ += static_cast<int>(sensed) - static_cast<int>(b.sensed);
        b.sensed = sensed;
        boxWorldChanged_ = true;
        rebuildAll = true;
    }
    const float gravityScale = simulated ? rb->gravityScale : 0.0f;
    if (b.body->GetGravityScale() != gravityScale) b.body->SetGravityScale(gravityScale);
    b.settingsChanged = false;

    if (moved && b.sensed) {
        if (b.placement.angle != b.xfAngle) {
            b.xf.q.Set(b.placement.angle);
            b.xfAngle = b.placement.angle;
        }
        b.xf.p = B2(b.placement.position);
        b.version = version;
        MoveProxies(b, b2Vec2(0, 0));
    } else if (moved) {
        b.body->SetTransform(B2(b.placement.position), b.placement.angle);
        if (!b.simulated) {
            b.body->SetLinearVelocity({0, 0});
            b.body->SetAngularVelocity(0);
        } else {
            b.body->SetAwake(true);
        }
        b.version = version;
        MoveProxies(b, b2Vec2(0, 0));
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
        MoveProxies(b, p - B2(b.placement.position));  // close to the displacement Box2D predicts with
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
    SenseTriggerPairs();
    // Box2D steps when something is simulated. Without, it holds only solid
    // bodies that follow their transforms, which never make contacts: a step
    // of zero time then only settles the moves in its broad phase, and is
    // skipped when there are none.
    const bool anySimulated = std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->simulated; });
    if (anySimulated || boxWorldChanged_) {
        world_->SetGravity(B2(gravity));
        world_->Step(anySimulated ? std::max(0.0f, dt) : 0.0f, 8, 3);
        boxWorldChanged_ = false;
    }
    WriteBackSimulated();
    Step3D();
    DispatchTriggers();
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::ContactChanged(b2Fixture* fa, b2Fixture* fb, bool begin) {
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb || ca == cb) return;
    if (begin) {
        if (!ca->isTrigger && !cb->isTrigger) return;  // two solid colliders: no events
        ++PairFor(ca, cb).touching;
        return;
    }
    auto it = pairIndex_.find(PairKey(ca, cb));
    if (it != pairIndex_.end() && pairs_[it->second].touching > 0) {
        --pairs_[it->second].touching;
    }
}

// The live pair of two colliders, or a new one at the end (a is Box2D's fixture A).
PhysicsWorld::Pair& PhysicsWorld::PairFor(Collider2D* a, Collider2D* b) {
    const auto key = PairKey(a, b);
    auto it = pairIndex_.find(key);
    if (it != pairIndex_.end() && !pairs_[it->second].dead) return pairs_[it->second];
    Pair p;
    p.a = a->shared_from_this();
    p.b = b->shared_from_this();
    p.ra = a;
    p.rb = b;
    pairs_.push_back(std::move(p));
    pairIndex_[key] = pairs_.size() - 1;
    return pairs_.back();
}

// ---------------------------------------------------------------- trigger pairs

// The pairs of the trigger bodies, as Box2D's zero-time step found them:
// a pair exists while the fat boxes overlap, touches when b2TestOverlap says
// so, and pairs that begin in the same step enter newest first. Runs after
// the bodies moved and before Box2D's step, which sees the same places.
void PhysicsWorld::SenseTriggerPairs() {
    ++pass_;
    for (Pair& p : pairs_) p.sensed = 0;
    moveCount_ = 0;
    if (sensedBodies_ == 0) {
        contacts_.clear();
        return;
    }
    const bool rebuilt = proxiesChanged_;
    if (rebuilt) {
        sweep_.clear();
        for (auto& bp : bodies_)
            for (auto& e : bp->colliders)
                for (Proxy& p : e.fixtures) sweep_.push_back({0, &p, bp.get(), e.collider});
        proxiesChanged_ = false;
    }
    for (SweepEntry& x : sweep_) {
        // A box that is not one (NaN) goes last and meets nothing.
        x.minX = Usable(x.proxy->fat) ? x.proxy->fat.lowerBound.x : std::numeric_limits<float>::infinity();
    }
    auto before = [](const SweepEntry& x, const SweepEntry& y) {
        return x.minX != y.minX ? x.minX < y.minX : x.proxy->serial < y.proxy->serial;
    };
    if (rebuilt) {
        std::sort(sweep_.begin(), sweep_.end(), before);
    } else {
        // The boxes move little from frame to frame: last frame's order, mended.
        for (std::size_t i = 1; i < sweep_.size(); ++i)
            for (std::size_t j = i; j > 0 && before(sweep_[j], sweep_[j - 1]); --j) std::swap(sweep_[j], sweep_[j - 1]);
    }
    touches_.clear();
    fresh_.clear();
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const SweepEntry& x = sweep_[i];
        const b2AABB& fx = x.proxy->fat;
        if (x.minX == std::numeric_limits<float>::infinity()) break;
        for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j].minX <= fx.upperBound.x; ++j) {
            const SweepEntry& y = sweep_[j];
            if ((!x.body->sensed && !y.body->sensed) || x.body == y.body) continue;
            const b2AABB& fy = y.proxy->fat;
            if (fy.lowerBound.y > fx.upperBound.y || fx.lowerBound.y > fy.upperBound.y) continue;
            SenseContact(x, y);
        }
    }
    std::sort(fresh_.begin(), fresh_.end(), [](const Fresh& x, const Fresh& y) {
        return x.order != y.order ? x.order < y.order : x.partner > y.partner;
    });
    for (Fresh& f : fresh_) f.contact->stamp = nextStamp_++;
    std::erase_if(contacts_, [this](const auto& kv) { return kv.second.seen != pass_; });
    // Pairs already there count at once; new ones are made newest contact first.
    beginning_.clear();
    for (const Touch& t : touches_) {
        Contact& c = *t.contact;
        if (c.pairsVersion == pairsVersion_ && c.pair < pairs_.size() && !pairs_[c.pair].dead)
            ++pairs_[c.pair].sensed;
        else
            beginning_.push_back(t);
    }
    std::sort(beginning_.begin(), beginning_.end(),
              [](const Touch& x, const Touch& y) { return x.contact->stamp > y.contact->stamp; });
    for (const Touch& t : beginning_) {
        Pair& p = PairFor(t.a, t.b);
        ++p.sensed;
        t.contact->pair = static_cast<std::size_t>(&p - pairs_.data());
        t.contact->pairsVersion = pairsVersion_;
    }
}

void PhysicsWorld::SenseContact(const SweepEntry& x, const SweepEntry& y) {
    if (!x.collider->isTrigger && !y.collider->isTrigger) return;  // two solid colliders: no events
    const Proxy& px = *x.proxy;
    const Proxy& py = *y.proxy;
    auto [it, inserted] = contacts_.try_emplace(ContactKey(px.serial, py.serial), Contact{0, pass_});
    Contact& c = it->second;
    c.seen = pass_;
    if (inserted) {
        // Box2D pairs two moved proxies from the newer one, a moved and a still one from the moved one.
        const bool mx = px.movedIn == pass_, my = py.movedIn == pass_;
        const Proxy* q = mx && my ? (px.serial > py.serial ? &px : &py) : mx ? &px : my ? &py : nullptr;
        const Proxy* r = q == &px ? &py : &px;
        fresh_.push_back({&c, q ? q->moveOrder : std::numeric_limits<int>::max(), r->serial});
    }
    if (Apart(px.box, py.box)) return;
    // Box2D's contact puts a polygon before a circle, else the older proxy first.
    const b2Shape::Type tx = px.fixture->GetType(), ty = py.fixture->GetType();
    const bool xFirst = tx != ty ? tx > ty : px.serial < py.serial;
    const SweepEntry& a = xFirst ? x : y;
    const SweepEntry& b = xFirst ? y : x;
    if (!b2TestOverlap(a.proxy->fixture->GetShape(), 0, b.proxy->fixture->GetShape(), 0, XfOf(*a.body), XfOf(*b.body)))
        return;
    touches_.push_back({&c, a.collider, b.collider});
}

namespace {
// Each side's components hear about the other.
template <typename C, typename F>
void SendBoth(Component& a, Component& b, F&& call) {
    // The callers choose C by is3D, which is set only for pairs made by Step3D, so the casts match
    // the real types.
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
        const bool touching = pairs_[i].touching + pairs_[i].sensed > 0;
        if (touching == pairs_[i].reported) {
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
        if (touching) {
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

// Pairs are marked first and the leaves sent afterwards, because a callback may disable another
// collider and come back here, which must not happen while pairs_ is being walked. If either side
// can no longer be locked, the pair ends without a leave.
void PhysicsWorld::DropPairsOf(const void* collider) {
    struct Leave {
        std::shared_ptr<Component> a, b;
        bool is3D;
    };
    // Holds shared pointers, so both sides outlive the callbacks sent for earlier entries.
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
    ++pairsVersion_;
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
    // Counts 3D pairs as parted until the loop below finds them overlapping again. A pair in which
    // neither box is a trigger any more stays at 0 and so gets its leave.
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
    // Numbers the whole scene once per change of structure, so that sorting does not walk it for
    // each item. An object the walk does not meet counts as 0.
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

// Sets the order of query results: smaller depth first, then the higher number from the hook, then
// the object met later in the scene. At equal depth, hook numbers 2 and 7 put 7 first. Keys are
// worked out once per item, so the hook is not called for each comparison.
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
            for (const Proxy& x : e.fixtures)
                if (x.fixture->GetShape()->TestPoint(XfOf(*b), B2(p))) return true;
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
    // Trigger bodies are not in Box2D's tree: their boxes are tested here.
    for (auto& bp : bodies_) {
        if (sensedBodies_ == 0) break;
        if (!bp->sensed) continue;
        for (auto& e : bp->colliders)
            for (const Proxy& x : e.fixtures)
                if (b2TestOverlap(x.box, box) && x.fixture->GetShape()->TestPoint(bp->xf, q.point) &&
                    std::find(q.found.begin(), q.found.end(), e.collider) == q.found.end())
                    q.found.push_back(e.collider);
    }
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
            for (const Proxy& x : e.fixtures)
                if (x.fixture->GetShape()->TestPoint(XfOf(b), B2(at.xy()))) {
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
    // With no current engine, or one that has no physics world, the static calls return an empty
    // result.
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
