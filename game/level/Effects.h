/*
 * Declares the components that show what happens in a level. Some follow the frame, such as FxWipe
 * and LineScript, while others wait for an event, a trigger or a direct call. Handles to renderers
 * and skeletons are Refs that may be empty.
 */
#pragma once
// Level effects and reactions: the win burst, the finger trail, the pet, line
// drawings through moving points, fake depth by drawing order, a jump demo,
// randomised idle starts and the camera punch.
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/foundation/Callback.h"

namespace engine {
class Camera;
class Drawable;
class LineRenderer;
class ParticleSystem;
class SkeletonPlayer;
class SkeletonGraphic;
class TweenAnimation;
}  // namespace engine

// Plays its particle systems together; GameController calls it on a win.
class EffectComplete : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> listParticles;
    engine::Ref<engine::SceneObject> fxLeft, fxRight, largeScreenPos;
    void PlayEffect();
    static void Describe(engine::TypeInfo<EffectComplete>& t);
};

// The finger trail: follows the pointer while a level is played and not yet won.
class FxWipe : public engine::Component {
protected:
    void Update() override;
};

// Switches between three animations on events, and listens only while enabled.
class Pet : public engine::Component {
public:
    engine::Ref<engine::SkeletonPlayer> _petSkeleton;
    std::string _animIdle = "idle", _animMove = "move", _animLose = "lose";
    // Records how the latest animation was started.
    bool _isLoop = true;
    void ChangeAnimeIdle();
    void ChangeAnimMove();
    void ChangeAnimeLose();
    static void Describe(engine::TypeInfo<Pet>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const std::string& name, bool loop);
    // Kept so that the listeners can be removed again.
    Callback<> lose_, move_;
};

class CameraViewportHandle : public engine::Component {
public:
    // The last one to awaken.
    static inline engine::Ref<CameraViewportHandle> instance;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::TweenAnimation>> _punchTween;
    // The value returned by the camera fitting in Awake.
    float scaleheight = 0;
    void Punch();
    static void Describe(engine::TypeInfo<CameraViewportHandle>& t);

protected:
    void Awake() override;
};

class LineScript : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    int orderInLayer = 5;
    float Width = 0.06f;
    // Read again each frame, in drawing order along the line.
    std::vector<engine::Ref<engine::Transform>> points;
    static void Describe(engine::TypeInfo<LineScript>& t);

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

// Moves in front by raising its drawing order on touching an object tagged Sort, once until OnInit
// resets it.
class IsometicObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::Drawable>> _renderer;
    // Original orders, index for index with _renderer.
    std::vector<int> order;
    // Adds a delayed shift in depth after the contact.
    bool isSpring = false;
    void OnInit();
    static void Describe(engine::TypeInfo<IsometicObject>& t);

protected:
    void Start() override;
    void OnTriggerEnter3D(engine::Collider3D& other) override;

private:
    engine::Routine SpringBack();
};

// Gives a background one fixed drawing order at the start.
class BackGroundIsometic : public engine::Component {
public:
    engine::Ref<engine::Drawable> rendererBg;
    int order = 0;
    static void Describe(engine::TypeInfo<BackGroundIsometic>& t);

protected:
    void Start() override;
};

// A jump demonstration driven by the Space key.
class NewBehaviourScript : public engine::Component {
public:
    engine::Ref<engine::Transform> pointA, pointB;
    // Time for each jump, not for the whole sequence.
    float jumpDuration = 1.0f;
    // One jump per entry, played in order; with no entries nothing moves.
    std::vector<float> jumpHeights;
    static void Describe(engine::TypeInfo<NewBehaviourScript>& t);

protected:
    void Update() override;

private:
    engine::Routine JumpSequence();
    bool isJumping = false;
};

// Starts an animation at a random offset.
class DelayAnimation : public engine::Component {
public:
    // At most one of these two is filled by Start.
    engine::Ref<engine::SkeletonPlayer> _animSkeleton;
    engine::Ref<engine::SkeletonPlayer> _animGraphic;
    float _delay = 0;

protected:
    void Start() override;
};
