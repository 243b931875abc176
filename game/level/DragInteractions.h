/*
 * Declares two touch components that are driven by engine hooks rather than by direct calls. The
 * first overrides the press, drag, release and trigger hooks, and so can follow one object from
 * pick-up to drop; the second has only its per-frame Update to work from. The dragged objects
 * share class-wide counters, while placement, scale and flags are kept per object.
 */
#pragma once
// Drag and drop onto target, losing and play areas, and rubbing a finger
// across the scene.
#include <memory>

#include "game/level/Interactions.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class SkeletonAnimation;
}  // namespace engine

class HandleDragDrop : public engine::Component {
public:
    // Static, so all HandleDragDrop objects share these two counters, and the values outlive any
    // one object or level. What one level leaves here is still there for the next unless code sets
    // it back.
    static inline int totalCountObject = 0;
    static inline int countObjectLose = 0;
    engine::Vec2 difference;
    engine::Vec2 initialPosition, initialPosition1;
    engine::Vec3 initialScale{1, 1, 1};
    bool DelayPosition = false;
    bool isCheckBox = false, isCheckBoxLose = false, isCheckTargetPlay = false;
    bool isScale = false;
    bool isMouseDown = false;
    float scaleFactor = 0.05f;
    float scaleDuration = 0.2f;
    engine::Ref<engine::Transform> dropTarget;
    float dropDistanceThreshold = 0.5f;
    bool isNoDrag = false;

    void CheckWinCondition();
    void CheckLoseCondition();

    static void Describe(engine::TypeInfo<HandleDragDrop>& t);

protected:
    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine ScaleObject(float targetScale);
    engine::Routine TakeStartPlaceLater();
    void TakeStartPlace();
    void SetOrders(int order);
    engine::Vec3 PointerWorld(const engine::PointerEvent& e) const;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SkeletonAnimation> meshRenderer;  // a skeleton draws as a mesh
    int originalOrder = 0, originalOrderA = 0;
};

class HandleSwipe : public engine::Component {
public:
    float _swipeThreshold = 8.0f;  // reference pixels from the press before rubbing counts
    // A shared_ptr member needs only the forward declaration of Sprite, because its deleter is
    // fixed where the sprite is created.
    std::shared_ptr<engine::Sprite> newSprite;
    engine::Vec2 startPoint, endPoint;
    bool isSwipe = false;

    void CheckWinCondition(const std::string& tag);

    static void Describe(engine::TypeInfo<HandleSwipe>& t);

protected:
    void Update() override;
};
