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
// Queries report colliders nearest the camera first (cameras look along +z,
// so the smaller world z first), then by drawing order (higher first, read
// through SetDrawingOrderHook), then later in scene order first.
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
    struct ColliderEntry;
    struct Body;
    struct Pair;
    class Listener;
    friend class Listener;

    Body* BodyOf(SceneObject* o);
    void SyncBody(Body& b);
    void BuildFixtures(Body& b, ColliderEntry& e);
    void DestroyFixtures(Body& b, ColliderEntry& e);
    void RemoveBody(Body& b);
    void WriteBackSimulated();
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
