#pragma once
// The 2D physics world (Box2D 2.4) and the small 3D trigger boxes.
//
// Every frame, at the physics step: bodies are moved to their transforms,
// the world steps, and trigger enter/leave go to the components of both
// objects of each pair (a pair counts when at least one of its colliders is a
// trigger). A collider that is disabled, deactivated or destroyed while in a
// pair sends the leave at once, to both sides; the components of its own
// object hear it too (every live component, enabled or not: the object may be
// on its way out), so counters kept there stay right.
//
// Body types. Box2D makes contacts only when at least one body of the pair is
// dynamic, and the game moves everything by transform. So an object whose
// colliders include a trigger gets a dynamic body with no gravity, its
// fixtures all sensors (nothing pushes it), placed at its transform each
// frame: it sees every other collider. An object with only solid colliders
// gets a kinematic body placed the same way: solid pairs need no events, and
// a simulated body (Rigidbody2D Dynamic) rests on it as on a wall.
//
// The pairs of those trigger bodies are found by the world itself, not by
// Box2D's broad phase: re-inserting a moved body into Box2D's tree was most
// of a frame with a few moving triggers. Their fixtures stay on a disabled
// Box2D body (shapes and point tests as before); each step, a sweep over the
// boxes of every fixture finds the pairs with a trigger body and Box2D's own
// overlap test decides whether they touch. The sweep keeps the boxes Box2D's
// broad phase would keep (its margin, rebuilt by its rule), and so the order
// in which Box2D would have created the pairs: pairs that begin in the same
// step enter in Box2D's order, the pair whose boxes met last first. Only a
// simulated body's own triggers still pair inside Box2D (against solid and
// simulated colliders); those enter after the step's other pairs.
//
// Queries report colliders nearest the camera first (cameras look along +z,
// so the smaller world z first), then by drawing order (higher first, read
// through SetDrawingOrderHook), then later in scene order first.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Vec2;
struct b2Transform;

namespace engine {

class Engine;
class SceneObject;
class Collider2D;
class Collider3D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec3 point;          // where the ray meets the collider's plane
    float distance = 0;  // along the ray
};

class PhysicsWorld {
public:
    // Adds the world to an engine (once), hooked at the physics step, and the
    // pointer events on colliders at the pointer step.
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Current();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity{0, -9.81f};

    // The frame's physics step: sync, step `dt` seconds, send trigger events.
    void Step(float dt);
    // Moves bodies to their transforms and rebuilds changed shapes (queries do this first).
    void SyncTransforms();

    std::vector<Collider2D*> OverlapPointAll(Vec2 world);
    Collider2D* OverlapPoint(Vec2 world);
    // Colliders met by a ray (from a camera: Camera::ScreenPointToRay), nearest first.
    std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray,
                                                    float maxDistance = std::numeric_limits<float>::infinity());
    std::optional<RaycastHit2D> GetRayIntersection(const Ray& ray,
                                                   float maxDistance = std::numeric_limits<float>::infinity());
    bool ColliderOverlapsPoint(const Collider2D& c, Vec2 world);

    // The drawing order of an object, for ties in queries (the renderers set it).
    using DrawingOrderHook = std::function<int(const SceneObject&)>;
    static void SetDrawingOrderHook(DrawingOrderHook hook);

    std::size_t bodyCount() const { return bodies_.size(); }

    // Registration, from the components themselves.
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void BodySettingsChanged(SceneObject* o);
    void Add(Collider3D* c);
    void Remove(Collider3D* c);

private:
    struct Proxy;
    struct ColliderEntry;
    struct Body;
    struct Pair;
    struct SweepEntry;
    struct Touch;
    struct Fresh;
    class Listener;
    friend class Listener;

    Body* BodyOf(SceneObject* o);
    static const b2Transform& XfOf(const Body& b);
    void SyncBody(Body& b);
    void BuildFixtures(Body& b, ColliderEntry& e);
    void AddProxy(Body& b, ColliderEntry& e, b2Fixture* f);
    void DestroyFixtures(Body& b, ColliderEntry& e);
    void RemoveBody(Body& b);
    void MoveProxies(Body& b, b2Vec2 displacement);
    void NoteMove(Proxy& p);
    void WriteBackSimulated();
    void SenseTriggerPairs();
    void SenseContact(const SweepEntry& x, const SweepEntry& y);
    Pair& PairFor(Collider2D* a, Collider2D* b);
    void ContactChanged(b2Fixture* a, b2Fixture* b, bool begin);
    void DispatchTriggers();
    void DropPairsOf(const void* collider);
    void CompactPairs();
    void Step3D();
    int SceneOrder(const SceneObject& o);
    template <typename T>
    void SortByDepth(std::vector<T>& items, const std::function<Collider2D*(const T&)>& colliderOf,
                     const std::function<float(const T&)>& depthOf);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::unordered_map<SceneObject*, Body*> bodyOf_;
    std::vector<Pair> pairs_;
    std::map<std::pair<const void*, const void*>, std::size_t> pairIndex_;
    int dispatching_ = 0;
    // Our own pass over the trigger bodies' pairs (SenseTriggerPairs).
    struct Contact {
        std::uint64_t stamp;   // creation order: later pairs enter first, as in Box2D's contact list
        unsigned seen;         // the pass that last found its boxes overlapping
        std::size_t pair = 0;  // where its colliders' pair was, while pairsVersion_ holds
        unsigned pairsVersion = ~0u;
    };
    std::unordered_map<std::uint64_t, Contact> contacts_;
    std::uint32_t nextSerial_ = 0;
    std::uint64_t nextStamp_ = 0;
    unsigned pass_ = 0;
    int moveCount_ = 0;
    bool boxWorldChanged_ = true;    // Box2D's broad phase has moves to settle: step it
    std::vector<SweepEntry> sweep_;  // every fixture, by the left of its fat box
    bool proxiesChanged_ = true;     // fixtures came or went: sweep_ is rebuilt
    int sensedBodies_ = 0;           // bodies whose pairs the pass finds
    unsigned pairsVersion_ = 0;      // counts the compactions of pairs_
    std::vector<Touch> beginning_;
    std::vector<Touch> touches_;
    std::vector<Fresh> fresh_;
    std::vector<Proxy*> moving_;
    std::vector<Collider3D*> boxes_;
    // Scene order, rebuilt when the scene's structure changes.
    std::unordered_map<const SceneObject*, int> sceneOrder_;
    unsigned sceneOrderVersion_ = ~0u;
};

// Static access in the style game code expects.
class Physics2D {
public:
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
    static Collider2D* OverlapPoint(Vec2 world);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray,
                                                           float maxDistance = std::numeric_limits<float>::infinity());
    static std::optional<RaycastHit2D> GetRayIntersection(const Ray& ray,
                                                          float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
