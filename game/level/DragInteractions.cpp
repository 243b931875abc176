/*
 * Lets the player solve a level by dragging items into tagged boxes or by swiping across
 * colliders, and reports the outcome to the current Level. While an item moves, the trigger
 * callbacks set its flags and raise or lower counters kept on the Level, which all items share.
 * Releasing it settles its position from those flags, then compares the counters with list sizes
 * to decide a win or a loss. IsDragGame on the Level is true during a drag, which keeps
 * HandleSwipe from treating the same pointer movement as a swipe.
 */
#include "game/level/DragInteractions.h"

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Utility.h"
#include "game/level/Interactions.h"
#include "game/level/Level.h"
#include "game/level/LevelLists.h"
#include "game/level/LevelSound.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(HandleDragDrop);
ENGINE_COMPONENT(HandleSwipe);

namespace {
constexpr int kDraggedOrder = 20;  // a held item draws above the scene

// True when the two objects carry the two tags, whichever object has which, so callers need not
// know which side of the contact they are on.
bool Pair(const engine::SceneObject& a, const engine::SceneObject& b, const char* tagA, const char* tagB) {
    return (a.CompareTag(tagA) && b.CompareTag(tagB)) || (a.CompareTag(tagB) && b.CompareTag(tagA));
}

// Turns on the entry for a one-based count: a count of 2 shows list[1]. A count of 0 or one beyond
// the list shows nothing.
void ShowIndex(const std::vector<engine::Ref<engine::SceneObject>>& list, int oneBased) {
    if (oneBased < 1 || oneBased > static_cast<int>(list.size())) return;
    if (engine::SceneObject* o = list[static_cast<std::size_t>(oneBased - 1)].get()) o->SetActive(true);
}
}  // namespace

// ------------------------------------------------------------------ HandleDragDrop

void HandleDragDrop::Describe(engine::TypeInfo<HandleDragDrop>& t) {
    t.Field("DelayPosition", &HandleDragDrop::DelayPosition)
        .Field("scaleFactor", &HandleDragDrop::scaleFactor)
        .Field("scaleDuration", &HandleDragDrop::scaleDuration)
        .Field("dropTarget", &HandleDragDrop::dropTarget)
        .Field("dropDistanceThreshold", &HandleDragDrop::dropDistanceThreshold)
        .Method("CheckWinCondition", &HandleDragDrop::CheckWinCondition)
        .Method("CheckLoseCondition", &HandleDragDrop::CheckLoseCondition);
}

// The two totals are read once here, so entries added to ListWin or ListLose afterwards do not
// change what this item compares against.
void HandleDragDrop::Start() {
    isCheckTargetPlay = false;
    isNoDrag = false;
    if (Level* level = CurrentLevel()) {
        totalCountObject = static_cast<int>(level->ListWin.size());
        countObjectLose = static_cast<int>(level->ListLose.size());
    }
    if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) {
        spriteRenderer = sr->ref<engine::SpriteRenderer>();
        originalOrder = sr->sortingOrder;
    }
    if (auto* mesh = gameObject().GetComponent<engine::SkeletonAnimation>()) {
        meshRenderer = mesh->ref<engine::SkeletonAnimation>();
        originalOrderA = mesh->order;
    }
    // isMouseDown here means that the start place is known, not that a button is held. While it is
    // false, all three pointer handlers return at once.
    if (DelayPosition) {
        isMouseDown = false;
        StartRoutine(TakeStartPlaceLater());
    } else {
        TakeStartPlace();
    }
}

// initialPosition follows later drops, but initialPosition1 keeps the first place, and that is
// where a missed drop returns to. initialScale is also the lower bound for ScaleObject, so it must
// be taken before any drag.
void HandleDragDrop::TakeStartPlace() {
    initialPosition = initialPosition1 = transform().position().xy();
    initialScale = transform().localScale();
    isMouseDown = true;
}

engine::Routine HandleDragDrop::TakeStartPlaceLater() {
    co_await engine::Wait(1.5f);
    TakeStartPlace();
}

void HandleDragDrop::Update() {
    // A position almost at the origin counts as not yet taken and is read again from the
    // transform.
    if (initialPosition.SqrLength() < 1e-10f) initialPosition = transform().position().xy();
}

void HandleDragDrop::SetOrders(int order) {
    if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->sortingOrder = order;
    if (engine::SkeletonAnimation* mesh = meshRenderer.get()) mesh->order = order;
}

engine::Vec3 HandleDragDrop::PointerWorld(const engine::PointerEvent& e) const {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}) : e.worldPosition;
}

void HandleDragDrop::OnPointerDown(const engine::PointerEvent& e) {
    // isScale refuses a new grab until the running scale animation ends, so a second growth does
    // not start from a half-scaled size.
    if (Utility::CheckTouchUI() || !isMouseDown || isNoDrag || isScale) return;
    SetOrders(kDraggedOrder);
    const engine::Vec3 p = PointerWorld(e);
    // The offset between the finger and the item's centre is kept for the whole drag; without it
    // the item would jump to centre itself under the finger.
    difference = p.xy() - transform().position().xy();
    StartRoutine(ScaleObject(scaleFactor));
    Level* level = CurrentLevel();
    if (level) level->IsDragGame = true;
    if (SoundManager* sound = SoundManager::Existing(); sound && sound->haveSound && sound->soundEnable)
        sound->PlayAudioClip(sound->dragItem);
}

void HandleDragDrop::OnPointerDrag(const engine::PointerEvent& e) {
    if (Utility::CheckTouchUI() || !isMouseDown || isNoDrag) return;
    const engine::Vec3 p = PointerWorld(e);
    transform().setPosition({p.x - difference.x, p.y - difference.y, 0});
    if (Level* level = CurrentLevel()) level->IsDragGame = true;
}

// The interface is not tested here, so an item let go over a button still settles and gets its
// order and scale back.
void HandleDragDrop::OnPointerUp(const engine::PointerEvent&) {
    if (!isMouseDown) return;
    StartRoutine(ScaleObject(-scaleFactor));
    Level* level = CurrentLevel();
    // The item is used up: it disappears, refuses further drags, and an object from ListDragOn
    // appears in its place. The count already includes this item, since it rose on entering the
    // box; with a count of 2, ListDragOn[1] is shown.
    if (isCheckTargetPlay) {
        if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->setEnabled(false);
        isNoDrag = true;
        if (LevelSound* s = SoundOf(level)) s->PlayCorrectSound();
        if (level) ShowIndex(level->ListDragOn, level->countTargetPlay);
    }
    if (isCheckBox) {
        if (LevelSound* s = SoundOf(level)) s->PlayCorrectSound();
    }
    // Both kinds of box keep the item where it was dropped, moved exactly onto dropTarget when
    // that is close enough. Outside every box it goes back to its first place.
    if (isCheckBox || isCheckBoxLose) {
        engine::Vec3 p = transform().position();
        p.z = 0;
        transform().setPosition(p);
        initialPosition = p.xy();
        if (engine::Transform* target = dropTarget.get()) {
            const engine::Vec3 spot = target->position();
            if (engine::Vec2::Distance(p.xy(), spot.xy()) <= dropDistanceThreshold) {
                transform().setPosition(spot);
                initialPosition = spot.xy();
            }
        }
    } else if (!isCheckTargetPlay) {
        transform().setPosition({initialPosition1.x, initialPosition1.y, 0});
    }
    // SetOrders writes the sprite's order to the skeleton as well, so the skeleton's own order has
    // to be restored after it.
    SetOrders(originalOrder);
    if (engine::SkeletonAnimation* mesh = meshRenderer.get()) mesh->order = originalOrderA;
    // A win or loss already recorded is not evaluated again, because the checks also clear the
    // flag when their condition fails.
    if (level && !level->IsWin()) CheckWinCondition();
    if (level && !level->IsLose()) CheckLoseCondition();
    if (level) level->IsDragGame = false;
}

// Entering a box only records the contact; nothing is decided until release, so an item can be
// carried across a BoxLose without losing.
void HandleDragDrop::OnTriggerEnter2D(engine::Collider2D& other) {
    Level* level = CurrentLevel();
    if (!level) return;
    const engine::SceneObject& me = gameObject();
    const engine::SceneObject& it = other.gameObject();
    if (it.CompareTag("BoxPlay") && me.CompareTag("item")) {
        initialPosition = it.transform().position().xy();
        isCheckTargetPlay = true;
        level->countTargetPlay++;
    } else if (Pair(me, it, "item", "BoxLose")) {
        isCheckBoxLose = true;
        level->countTargetLose++;
    } else if (Pair(me, it, "item", "BoxTarget")) {
        isCheckBox = true;
        level->countCompareTarget++;
    }
}

void HandleDragDrop::OnTriggerExit2D(engine::Collider2D& other) {
    Level* level = CurrentLevel();
    if (!level) return;
    const engine::SceneObject& me = gameObject();
    const engine::SceneObject& it = other.gameObject();
    if (Pair(me, it, "item", "BoxPlay")) {
        isCheckTargetPlay = false;
        level->countTargetPlay--;
    } else if (Pair(me, it, "item", "BoxTarget")) {
        isCheckBox = false;
        level->countCompareTarget--;
    } else if (Pair(me, it, "item", "BoxLose")) {
        isCheckBoxLose = false;
        if (level->countTargetLose > 0) level->countTargetLose--;
    }
}

void HandleDragDrop::CheckWinCondition() {
    Level* level = CurrentLevel();
    if (!level) return;
    const int dragOn = static_cast<int>(level->ListDragOn.size());
    // Either goal is enough: as many items in BoxTarget as ListWin has entries, or as many in
    // BoxPlay as ListDragOn has. The tests above zero keep an empty list from counting as met,
    // since 0 >= 0 would win at once.
    const bool won = (totalCountObject > 0 && level->countCompareTarget >= totalCountObject) ||
                     (dragOn > 0 && level->countTargetPlay >= dragOn);
    if (won) {
        level->IsWin(true);
        if (LevelSound* s = SoundOf(level)) s->PlayCorrectSound();
        level->CheckWin();
    } else {
        level->IsWin(false);
    }
}

void HandleDragDrop::CheckLoseCondition() {
    Level* level = CurrentLevel();
    if (!level) return;
    // With three entries in ListLose, the third item resting in a BoxLose loses the level; with
    // none, dragging cannot lose it.
    if (countObjectLose > 0 && level->countTargetLose >= countObjectLose) {
        if (LevelSound* s = SoundOf(level)) s->PlayDragLoseSound();
        level->IsLose(true);
        level->CheckLose();
    } else {
        level->IsLose(false);
    }
}

engine::Routine HandleDragDrop::ScaleObject(float targetScale) {
    isScale = true;
    const engine::Vec3 from = transform().localScale();
    engine::Vec3 target = from * (1.0f + targetScale);
    if (target.x < initialScale.x || target.y < initialScale.y || target.z < initialScale.z) target = initialScale;
    const engine::Vec3 top = initialScale * 1.1f;
    if (target.x > top.x || target.y > top.y || target.z > top.z) target = top;
    for (float t = 0; t < scaleDuration; t += engine::Time::deltaTime()) {
        transform().setLocalScale(engine::Lerp(from, target, std::clamp(t / scaleDuration, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    // Sets the exact end size, as the last frame may stop short of it. With a scaleDuration of 0
    // the loop is skipped and this line does all the work.
    transform().setLocalScale(target);
    isScale = false;
}

// ------------------------------------------------------------------ HandleSwipe

void HandleSwipe::Describe(engine::TypeInfo<HandleSwipe>& t) {
    t.Field("_swipeThreshold", &HandleSwipe::_swipeThreshold).Field("newSprite", &HandleSwipe::newSprite);
}

void HandleSwipe::Update() {
    if (Utility::CheckTouchUI()) return;
    Level* level = CurrentLevel();
    const engine::Vec3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        if (level && level->IsDragGame) return;
        isSwipe = false;
        startPoint = pointer.xy();
    } else if (engine::Input::GetMouseButton(0) && !(level && level->IsDragGame)) {
        const bool moved =
            engine::Vec2::Distance(pointer.xy(), startPoint) / ScreenPixelsPerReferencePixel() > _swipeThreshold;
        // The frame that first passes the threshold only sets isSwipe; colliders are looked up
        // from the next frame on, at the pointer's current point and not along the path between
        // frames.
        if (isSwipe && moved) {
            if (engine::Camera* cam = engine::Camera::main()) {
                const engine::Vec3 world = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0});
                if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy())) {
                    auto* sr = hit->gameObject().GetComponent<engine::SpriteRenderer>();
                    if (sr && newSprite) sr->sprite = newSprite;
                    CheckWinCondition(hit->gameObject().tag());
                }
            }
        } else if (!isSwipe && moved) {
            isSwipe = true;
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) isSwipe = false;
}

// Runs for every frame in which the swipe is over a collider. One BoxTarget is enough to win, and
// any other tag clears the win flag.
void HandleSwipe::CheckWinCondition(const std::string& tag) {
    Level* level = CurrentLevel();
    if (!level) return;
    if (tag == "BoxTarget") {
        if (LevelSound* s = SoundOf(level)) s->PlayWipeTargetSound();
        level->IsWin(true);
        level->CheckWin();
    } else {
        level->IsWin(false);
    }
}
