#pragma once
// The interface's engine system: the layout pass over every canvas, the
// interface raycast, pointer handling (clicks, drags and the wheel into scroll views) and
// the draw lists a renderer consumes. Install once per engine:
//   engine::ui::UiSystem::Install(engine);
// It reads the pointer through a PointerSource, measures text through a
// TextMeasurer and asks a SpriteSizeProvider for native sizes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawCommand.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ScrollView;

struct UiRaycastHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Adds the system to `engine` and hooks pointer handling into the frame's
    // pointer-event step. Installing twice returns the first.
    static UiSystem& Install(Engine& engine);
    // The system of the running engine, if installed.
    static UiSystem* Current();

    void SetPointerSource(std::shared_ptr<PointerSource> source) { pointer_ = std::move(source); }
    PointerSource* pointerSource() const { return pointer_.get(); }
    void SetTextMeasurer(std::shared_ptr<TextMeasurer> m);
    const TextMeasurer& textMeasurer() const { return *measurer_; }
    void SetSpriteSizeProvider(std::shared_ptr<SpriteSizeProvider> p) { sprites_ = std::move(p); }
    const SpriteSizeProvider* spriteSizes() const { return sprites_.get(); }

    // Places every element of every canvas (runs on its own before raycasts and drawing).
    void UpdateLayout();
    // Every raycast target under a screen point, the top one first.
    std::vector<UiRaycastHit> RaycastAll(Vec2 screen);
    bool IsPointerOver(Vec2 screen) { return !RaycastAll(screen).empty(); }
    // Whether a press at this point would go to a control: a button, a toggle
    // or a scroll view (which a press may start dragging).
    bool IsControlAt(Vec2 screen);
    // True when the pointer is over at least one interface element.
    static bool IsPointerOverUI();
    // What the canvases draw, canvases in drawing order, commands in drawing order.
    std::vector<CanvasDrawList> BuildDrawLists();
    // Root canvases of this engine's scene, in drawing order.
    std::vector<Canvas*> Canvases() const;

    // The frame's pointer handling (the pointer-event hook).
    void ProcessPointer();

    // Screen pixels a press must travel before it becomes a drag (and stops being a click).
    float dragThreshold = 10;

    // Canvas layout passes run so far (one per canvas in which something changed).
    std::uint64_t layoutPasses() const { return layoutPasses_; }

private:
    void Rebuild(Canvas& c);
    bool LayoutUnchanged(const Canvas& c) const;
    void LayoutCanvas(Canvas& c);
    void RaycastCanvas(Canvas& c, Vec2 screen, std::vector<UiRaycastHit>& out);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Scroll(Vec2 position, Vec2 notches);

    Engine& engine_;
    std::shared_ptr<PointerSource> pointer_;
    std::shared_ptr<TextMeasurer> measurer_;
    std::shared_ptr<SpriteSizeProvider> sprites_;

    // The press being followed.
    bool pressActive_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_, lastPosition_;
    Ref<Selectable> pressed_;
    Ref<ScrollView> dragTarget_;

    std::uint64_t layoutPasses_ = 0;
    // The frame's "is the pointer over the interface" answer, shared by every caller.
    struct PointerOverAnswer {
        std::int64_t frame = -1;
        unsigned structure = 0;
        Vec2 position;
        bool over = false;
    } pointerOver_;
};

// The game's "is the finger over the interface" test.
inline bool IsPointerOverUI() { return UiSystem::IsPointerOverUI(); }

}  // namespace engine::ui
