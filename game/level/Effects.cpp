/*
 * Runs the visual side of a level: particles, pet animation, lines, drawing order and camera
 * tweens. Most components look up their renderer or skeleton when they start and then react to an
 * event, a trigger or the next frame. They hold other objects through Ref handles and test them
 * before use, so a missing part is skipped. The pet is driven from outside through EventDispacher,
 * which GameController uses to announce wins and losses.
 */
#include "game/level/Effects.h"

#include <cmath>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/foundation/EventDispacher.h"
#include "game/level/Decorations.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"

ENGINE_COMPONENT(EffectComplete);
ENGINE_COMPONENT(FxWipe);
ENGINE_COMPONENT(Pet);
ENGINE_COMPONENT(CameraViewportHandle);
ENGINE_COMPONENT(LineScript);
ENGINE_COMPONENT(IsometicObject);
ENGINE_COMPONENT(BackGroundIsometic);
ENGINE_COMPONENT(NewBehaviourScript);
ENGINE_COMPONENT(DelayAnimation);

// ------------------------------------------------------------------ EffectComplete

void EffectComplete::Describe(engine::TypeInfo<EffectComplete>& t) {
    t.Field("listParticles", &EffectComplete::listParticles)
        .Field("fxLeft", &EffectComplete::fxLeft)
        .Field("fxRight", &EffectComplete::fxRight)
        .Field("largeScreenPos", &EffectComplete::largeScreenPos)
        .Method("PlayEffect", &EffectComplete::PlayEffect);
}

void EffectComplete::PlayEffect() {
    for (auto& p : listParticles)
        if (engine::ParticleSystem* ps = p.get()) ps->Play();
}

// ------------------------------------------------------------------ FxWipe

void FxWipe::Update() {
    GameController* gc = GameController::Instance();
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    // The trail stays where it is when there is no level or when the level has isTrailRender set.
    if (!level || level->isTrailRender) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 m = engine::Input::mousePosition();
    engine::Vec3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
    // The depth is overwritten because the conversion's own z is not wanted for the trail.
    w.z = 10;
    transform().setPosition(w);
}

// ------------------------------------------------------------------ Pet

void Pet::Describe(engine::TypeInfo<Pet>& t) {
    t.Field("_animIdle", &Pet::_animIdle)
        .Field("_animMove", &Pet::_animMove)
        .Field("_animLose", &Pet::_animLose)
        .Method("ChangeAnimeIdle", &Pet::ChangeAnimeIdle)
        .Method("ChangeAnimMove", &Pet::ChangeAnimMove)
        .Method("ChangeAnimeLose", &Pet::ChangeAnimeLose);
}

// Everything plays on track 0, so a new animation takes the place of the one before. Without a
// skeleton only the loop flag changes.
void Pet::Play(const std::string& name, bool loop) {
    _isLoop = loop;
    if (engine::SkeletonPlayer* s = _petSkeleton.get()) s->SetAnimation(0, name, loop);
}

void Pet::OnEnable() {
    // The skeleton has to be found before the first Play, which would otherwise do nothing.
    if (auto* s = gameObject().GetComponent<engine::SkeletonPlayer>()) _petSkeleton = s->ref<engine::SkeletonPlayer>();
    Play(_animIdle, true);
    // The callbacks are kept as members so that OnDisable can hand the same ones back for removal.
    lose_ = Callback<>(this, &Pet::ChangeAnimeLose);
    move_ = Callback<>(this, &Pet::ChangeAnimMove);
    // A won level shows the same reaction as a lost one.
    EventDispacher<>::AddListener(EventName::On_Lose, lose_);
    EventDispacher<>::AddListener(EventName::On_Win, lose_);
    EventDispacher<>::AddListener(EventName::On_Start_Move, move_);
}

// Mirrors the registrations in OnEnable. Without it a disabled pet would still be called, and
// enabling it again would register it twice.
void Pet::OnDisable() {
    EventDispacher<>::RemoveListener(EventName::On_Lose, lose_);
    EventDispacher<>::RemoveListener(EventName::On_Win, lose_);
    EventDispacher<>::RemoveListener(EventName::On_Start_Move, move_);
}

void Pet::ChangeAnimeIdle() { Play(_animIdle, true); }
void Pet::ChangeAnimMove() { Play(_animMove, true); }
// Unlike idle and move, this reaction plays once and does not loop.
void Pet::ChangeAnimeLose() { Play(_animLose, false); }

// ------------------------------------------------------------------ CameraViewportHandle

void CameraViewportHandle::Describe(engine::TypeInfo<CameraViewportHandle>& t) {
    t.Field("mainCamera", &CameraViewportHandle::mainCamera)
        .Field("_punchTween", &CameraViewportHandle::_punchTween)
        .Method("Punch", &CameraViewportHandle::Punch);
}

void CameraViewportHandle::Awake() {
    // The most recently awakened handle becomes the shared instance.
    instance = ref<CameraViewportHandle>();
    scaleheight = FitCameraToNarrowScreen(mainCamera.get());
}

void CameraViewportHandle::Punch() {
    for (auto& t : _punchTween)
        if (engine::TweenAnimation* anim = t.get()) anim->Restart();
    engine::Log::Debug("Punch");
}

// ------------------------------------------------------------------ LineScript

void LineScript::Describe(engine::TypeInfo<LineScript>& t) {
    t.Field("orderInLayer", &LineScript::orderInLayer).Field("Width", &LineScript::Width).Field("points", &LineScript::points);
}

void LineScript::Awake() {
    if (auto* l = gameObject().GetComponent<engine::LineRenderer>()) lineRenderer = l->ref<engine::LineRenderer>();
    Refresh();
}

// Copies the present positions of the points into the line. It runs on waking, on enabling and on
// every frame, so the line follows points that move. With no points the line keeps what it had.
void LineScript::Refresh() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line || points.empty()) return;
    std::vector<engine::Vec3> at;
    at.reserve(points.size());
    // A missing point is entered as the origin, which keeps the number of positions equal to the
    // number of points.
    for (auto& p : points) at.push_back(p ? p->position() : engine::Vec3{});
    // The positions are taken in world space, so the line must not apply its own transform to
    // them.
    line->useWorldSpace = true;
    line->SetPositions(std::move(at));
    line->width = Width;
    line->sortingOrder = orderInLayer;
}

// ------------------------------------------------------------------ IsometicObject

void IsometicObject::Describe(engine::TypeInfo<IsometicObject>& t) {
    t.Field("_renderer", &IsometicObject::_renderer)
        .Field("isSpring", &IsometicObject::isSpring)
        .Method("OnInit", &IsometicObject::OnInit);
}

void IsometicObject::Start() {
    // A missing renderer still adds a 0, so that order and _renderer stay aligned by index for
    // OnInit.
    for (auto& r : _renderer) order.push_back(r ? r->sortingOrder : 0);
}

void IsometicObject::OnTriggerEnter3D(engine::Collider3D& other) {
    if (!other.gameObject().CompareTag("Sort")) return;
    auto* own = gameObject().GetComponent<engine::Collider3D>();
    if (!own || !own->enabled()) return;
    // Switching off its own collider works as a latch: the order is raised once, and later
    // contacts are ignored until OnInit. An order of 3 becomes 7 here and goes back to 3 there.
    own->setEnabled(false);
    for (auto& r : _renderer)
        if (engine::Drawable* d = r.get()) d->sortingOrder += 4;
    if (isSpring) StartRoutine(SpringBack());
}

// Half a second after the contact, moves the object 5 units along negative z from wherever it is
// by then.
engine::Routine IsometicObject::SpringBack() {
    co_await engine::Wait(0.5f);
    transform().setPosition(transform().position() + engine::Vec3{0, 0, -5});
}

// Rearms the object for another contact and restores the recorded orders. The loop stops at the
// shorter list, so a call before Start has filled order restores nothing.
void IsometicObject::OnInit() {
    if (auto* own = gameObject().GetComponent<engine::Collider3D>()) own->setEnabled(true);
    for (std::size_t i = 0; i < _renderer.size() && i < order.size(); ++i)
        if (engine::Drawable* d = _renderer[i].get()) d->sortingOrder = order[i];
}

void BackGroundIsometic::Describe(engine::TypeInfo<BackGroundIsometic>& t) {
    t.Field("order", &BackGroundIsometic::order);
}

void BackGroundIsometic::Start() {
    // A renderer assigned beforehand is kept; the object's own is only the fallback.
    if (!rendererBg)
        if (auto* d = gameObject().GetComponent<engine::Drawable>()) rendererBg = d->ref<engine::Drawable>();
    if (engine::Drawable* d = rendererBg.get()) d->sortingOrder = order;
}

// ------------------------------------------------------------------ NewBehaviourScript

void NewBehaviourScript::Describe(engine::TypeInfo<NewBehaviourScript>& t) {
    t.Field("pointA", &NewBehaviourScript::pointA)
        .Field("pointB", &NewBehaviourScript::pointB)
        .Field("jumpDuration", &NewBehaviourScript::jumpDuration)
        .Field("jumpHeights", &NewBehaviourScript::jumpHeights);
}

void NewBehaviourScript::Update() {
    // A key press during a running sequence is ignored, so two sequences never move the object at
    // once.
    if (engine::Input::GetKeyDown(engine::Key::Space) && !isJumping) StartRoutine(JumpSequence());
}

engine::Routine NewBehaviourScript::JumpSequence() {
    isJumping = true;
    // Both ends and the heights are read once, so changing them during the sequence affects only
    // the next one. Without a point, the object's present position stands in.
    const engine::Vec3 start = pointA ? pointA->position() : transform().position();
    const engine::Vec3 end = pointB ? pointB->position() : transform().position();
    const std::vector<float> heights = jumpHeights;
    for (float h : heights) {
        float elapsed = 0;
        while (elapsed < jumpDuration) {
            elapsed += engine::Time::deltaTime();
            const float t = elapsed / jumpDuration;
            // Smoothstep easing, slow at both ends. Halfway, t = 0.5 gives u = 0.5 and the sine is
            // 1, so with heights 0 and 2 at the ends and h = 3 the object is at y = 1 + 3 = 4.
            const float u = t * t * (3 - 2 * t);
            transform().setPosition({start.x, start.y + (end.y - start.y) * std::clamp(u, 0.0f, 1.0f) +
                                                  h * std::sin(u * engine::kPi),
                                     start.z});
            co_await engine::NextFrame();
        }
        // The last step can overrun jumpDuration, so the exact end is set here. A duration of zero
        // skips the flight and lands at once.
        transform().setPosition(end);
    }
    isJumping = false;
}

// ------------------------------------------------------------------ DelayAnimation

void DelayAnimation::Start() {
    auto* player = gameObject().GetComponent<engine::SkeletonPlayer>();
    if (player) {
        // Both kinds arrive as a SkeletonPlayer, and the cast decides which of the two handles is
        // filled.
        if (dynamic_cast<engine::SkeletonGraphic*>(player))
            _animGraphic = player->ref<engine::SkeletonPlayer>();
        else
            _animSkeleton = player->ref<engine::SkeletonPlayer>();
    }
    // A draw of 15 starts the animation 0.5 into its track; the largest offset is about 0.67.
    // Objects sharing an animation therefore do not move in step.
    _delay = engine::Random::Range(0.0f, 20.0f);
    engine::SkeletonPlayer* target = _animSkeleton ? _animSkeleton.get() : _animGraphic.get();
    if (!target) return;
    // With nothing playing on track 0 there is no entry to shift.
    if (engine::TrackEntry* entry = target->GetCurrent(0)) {
        entry->SetTrackTime(_delay / 30.0f);
        entry->timeScale = 1;
    }
}
