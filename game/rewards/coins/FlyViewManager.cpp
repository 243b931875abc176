/*
 * Turns a coin grant into a short stream of flying sprites and reports when they have landed. The
 * public entry points settle on a start position and go through Collect, which starts one routine
 * for the grant; that routine starts a further one per sprite. Each sprite routine adds its sprite
 * to listFlyObj, and the landing callback removes it, pulses the label and destroys the sprite.
 * The target, and the parent and label if wanted, must be set before a grant starts.
 */
#include "game/rewards/coins/FlyViewManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/rewards/coins/ObjFly.h"

ENGINE_COMPONENT(FlyViewManager);

namespace {
constexpr int kSpriteLimit = 8;
constexpr float kLaunchGap = 0.03f;
constexpr float kFlightTime = 0.5f;
}  // namespace

void FlyViewManager::Describe(engine::TypeInfo<FlyViewManager>& t) {
    t.Field("coinFlyObj", &FlyViewManager::coinFlyObj)
        .Field("storeSth", &FlyViewManager::storeSth_)
        .Field("targetTrans", &FlyViewManager::targetTrans_)
        .Field("flyObjParent", &FlyViewManager::flyObjParent_)
        .Field("TargetCamera", &FlyViewManager::targetCamera_);
}

void FlyViewManager::TargetCamera(engine::Camera* camera) {
    targetCamera_ = camera ? camera->ref<engine::Camera>() : engine::Ref<engine::Camera>();
}
void FlyViewManager::StoreSth(engine::ui::TextLabel* label) {
    storeSth_ = label ? label->ref<engine::ui::TextLabel>() : engine::Ref<engine::ui::TextLabel>();
}
void FlyViewManager::FlyObjParent(engine::Transform* parent) {
    flyObjParent_ = parent ? parent->ref() : engine::Ref<engine::Transform>();
}
void FlyViewManager::SetTargetTran(engine::Transform* target) {
    targetTrans_ = target ? target->ref() : engine::Ref<engine::Transform>();
}

engine::Vec3 FlyViewManager::MouseUIPos() const {
    // An assigned camera wins over the main one; with neither, the raw screen position is
    // returned.
    const engine::Camera* cam = targetCamera_ ? targetCamera_.get() : engine::Camera::main();
    const engine::Vec3 mouse = engine::Input::mousePosition();
    return cam ? cam->ScreenToWorldPoint(mouse) : mouse;
}

void FlyViewManager::Collect(double n, engine::Vec3 position, Callback<> callBack) {
    StartRoutine(IECollectMore(n, position, std::move(callBack)));
}

void FlyViewManager::CollectInCenter(double n, Callback<> callBack) {
    // A zero amount starts no routine, and callBack is not called.
    if (n == 0) return;
    const engine::Camera* cam = targetCamera_ ? targetCamera_.get() : engine::Camera::main();
    Collect(n, cam ? cam->ViewportToWorldPoint({0.5f, 0.5f, 0}) : engine::Vec3{}, std::move(callBack));
}

void FlyViewManager::CollectFromMousePosition(double n, Callback<> callBack) {
    if (n == 0) return;
    Collect(n, MouseUIPos(), std::move(callBack));
}

engine::Routine FlyViewManager::IECollectMore(double n, engine::Vec3 position, Callback<> callBack) {
    // Up to the limit there is one sprite per coin. A fraction rounds up: 2.5 launches for i = 0,
    // 1 and 2, so three sprites.
    if (n <= kSpriteLimit) {
        for (int i = 0; i < n; ++i) {
            StartRoutine(IECollectOne(position, i));
            co_await engine::Wait(kLaunchGap);
        }
    } else {
        // Larger amounts launch indices 1 to 7 here and 8 below, eight sprites whether n is 9 or
        // 9000. The last one stands outside the loop, so no launch gap follows it.
        for (int i = 1; i < kSpriteLimit; ++i) {
            StartRoutine(IECollectOne(position, i));
            co_await engine::Wait(kLaunchGap);
        }
        StartRoutine(IECollectOne(position, kSpriteLimit));
    }
    // Dropping dead references first keeps a sprite destroyed by other means, such as a scene
    // change, from holding up the callback.
    co_await engine::WaitUntil([this] {
        std::erase_if(listFlyObj, [](const engine::Ref<ObjFly>& f) { return !f; });
        return listFlyObj.empty();
    });
    callBack();
}

engine::Routine FlyViewManager::IECollectOne(engine::Vec3 start, int index) {
    engine::SceneObject* sprite = engine::Templates::Instantiate(scene(), coinFlyObj.path, &gameObject());
    // A failed instantiation leaves before the list is touched, so the grant does not wait for a
    // sprite that never existed.
    if (!sprite) co_return;
    if (engine::Transform* parent = flyObjParent_.get()) sprite->transform().SetParent(parent, true);
    sprite->transform().setPosition(start);
    // The start is a world position, so the depth is flattened afterwards in the parent's space,
    // where z must be 0.
    engine::Vec3 local = sprite->transform().localPosition();
    sprite->transform().setLocalPosition({local.x, local.y, 0});
    sprite->transform().setLocalScale({1, 1, 1});
    ObjFly* fly = sprite->GetComponent<ObjFly>();
    if (!fly) fly = sprite->AddComponent<ObjFly>();
    engine::Ref<ObjFly> flyRef = fly->ref<ObjFly>();
    listFlyObj.push_back(flyRef);

    // With duration 0 the flight takes its end branch on the first pass and just places the sprite
    // at start.
    fly->FlySlowDownTo(start, 0);
    co_await engine::Wait(0);
    // The sprite may have been destroyed during the wait, so the reference is tested before use.
    if (!flyRef) co_return;
    engine::Ref<FlyViewManager> self = ref<FlyViewManager>();
    // The callback holds references, not raw pointers, since manager and sprite can both disappear
    // during the flight.
    flyRef->FlyTo(targetTrans_, kFlightTime, Callback<>([self, flyRef] {
                      FlyViewManager* m = self.get();
                      if (!m) return;
                      m->ZoomIcon();
                      std::erase(m->listFlyObj, flyRef);
                      if (ObjFly* f = flyRef.get()) m->scene().Destroy(&f->gameObject());
                  }),
                  index);
}

void FlyViewManager::ZoomIcon() {
    engine::ui::TextLabel* label = storeSth_.get();
    if (!label) return;
    engine::Ref<engine::Transform> t = label->transform().ref();
    // Grows to 1.2 in 0.25 s and returns in another 0.25 s, ending at scale 1 whatever the label's
    // scale was before.
    engine::Tweens::Scale(label->transform(), engine::Vec3{1.2f, 1.2f, 1.2f}, 0.25f).OnComplete([t] {
        if (engine::Transform* tr = t.get()) engine::Tweens::Scale(*tr, engine::Vec3{1, 1, 1}, 0.25f);
    });
}
