/*
 * Keeps each root canvas sized and placed to match the screen, and converts points between screen
 * and world. Enabling a canvas adds it to a shared list and places it; later calls to
 * UpdatePlacement compare a snapshot of the inputs with the last one and stop when they are equal.
 * The scaler supplies pixels per canvas unit, from which both the canvas size and its world scale
 * follow. Point conversion uses the camera remembered by the last placement, so it agrees with
 * where the canvas was put.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace engine::ui {

ENGINE_COMPONENT(Canvas);
ENGINE_COMPONENT(CanvasScaler);

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
// Only ever counts up, so a canvas that is enabled again gets a higher serial than those enabled
// before it.
std::size_t g_serial = 0;
}  // namespace

void CanvasScaler::Describe(TypeInfo<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Method("SetMatchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight);
}

// Goes through the canvas's own change check: the new match is noticed because it alters the
// pixels per unit in the snapshot.
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    if (auto* c = gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->UpdatePlacement();
}

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out. With reference 1080 x 1920, a
    // 2160 x 1920 screen gives logs 1 and 0; match 0.5 yields 2^0.5, about 1.41, while match 0
    // gives 2 and match 1 gives 1.
    const float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, m));
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// This is the live list, not a copy: enabling or disabling a canvas while walking it changes it
// underfoot.
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Awake() {
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    enableSerial = ++g_serial;
    entriesVersion = ~0u;
    UpdatePlacement();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    // Forces a full placement on the next enable, even if the inputs are the same as before.
    placed_ = false;
}
void Canvas::OnDestroy() { std::erase(Registry(), this); }

Camera* Canvas::camera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

const CanvasScaler* Canvas::scaler() const {
    // Looked up again only when components come or go.
    const Scene* scene = gameObject().scene();
    const unsigned structure = scene ? scene->structureVersion() : 0;
    // Without a scene there is no version to compare, so the lookup is repeated on every call.
    if (!scene || structure != scalerStructure_) {
        const auto* found = gameObject().GetComponent<CanvasScaler>();
        scaler_ = found ? const_cast<CanvasScaler*>(found)->ref<CanvasScaler>() : Ref<CanvasScaler>();
        scalerStructure_ = scene ? structure : ~0u;
    }
    return scaler_.get();
}

float Canvas::scaleFactor() const {
    const auto* scaler = this->scaler();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

// The search starts at the parent, and a disabled canvas above does not count.
bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (const Camera* cam = placedCamera()) return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    // The depth is the distance at which the placement put the canvas, so the point lands on its
    // plane.
    if (const Camera* cam = placedCamera()) return cam->ScreenToWorldPoint({screen.x, screen.y, planeDistance});
    return {screen.x, screen.y, 0};
}

Canvas::PlacementInputs Canvas::PlacementNow() const {
    PlacementInputs in;
    in.screen = Screen::version();
    in.mode = renderMode;
    in.camera = camera();
    in.cameraVersion = in.camera ? in.camera->transform().version() : 0;
    in.cameraSize = in.camera ? in.camera->orthographicSize : 0;
    in.planeDistance = planeDistance;
    in.pixelsPerUnit = scaleFactor();
    in.ownVersion = transform().version();  // moved from outside, or a parent moved
    in.root = isRootCanvas();
    return in;
}

void Canvas::UpdatePlacement() {
    if (!rect_) return;
    const PlacementInputs inputs = PlacementNow();
    if (placed_ && inputs == placedWith_) return;
    placedWith_ = inputs;
    // A nested canvas keeps its own anchors, size and transform.
    if (!inputs.root) {
        rect_->drivenByCanvas_ = false;
        return;
    }
    rect_->drivenByCanvas_ = true;
    const Vec2 sz = size();
    // With centred anchors and pivot, the position set below is the middle of the canvas.
    rect_->anchorMin_ = rect_->anchorMax_ = {0.5f, 0.5f};
    rect_->pivot_ = {0.5f, 0.5f};
    if (rect_->sizeDelta_ != sz) {
        rect_->sizeDelta_ = sz;
        transform().MarkChanged();  // a new screen size may leave the canvas where it was
    }
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    Vec3 pos{sw * 0.5f, sh * 0.5f, 0};
    float worldPerUnit = scaleFactor();
    Camera* cam = camera();
    placedCamera_ = cam ? cam->ref<Camera>() : Ref<Camera>();
    placed_ = true;
    if (cam) {
        const Vec3 c = cam->transform().position();
        pos = {c.x, c.y, c.z + planeDistance};
        // An orthographic view is twice orthographicSize high. With size 5, a screen 1920 high and
        // scale factor 1, a unit is 10 / 1920 of a world unit, so 1920 units span the full 10.
        worldPerUnit *= 2.0f * cam->orthographicSize / sh;
    }
    Transform& t = transform();
    const Vec3 now = t.position();
    if (std::fabs(now.x - pos.x) > 1e-5f || std::fabs(now.y - pos.y) > 1e-5f || std::fabs(now.z - pos.z) > 1e-5f)
        t.setPosition(pos);
    const Transform* parent = t.parent();
    // Local scale is multiplied by the parents' scale, so that is divided out first: 0.01 wanted
    // under a parent scaled by 2 becomes 0.005. An axis with almost no parent scale is left
    // undivided.
    const Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    const Vec3 want{div(worldPerUnit, ps.x), div(worldPerUnit, ps.y), div(worldPerUnit, ps.z)};
    const Vec3 ls = t.localScale();
    if (std::fabs(ls.x - want.x) > 1e-9f || std::fabs(ls.y - want.y) > 1e-9f || std::fabs(ls.z - want.z) > 1e-9f)
        t.setLocalScale(want);
    const Quat r = t.rotation();
    // A rotation whose x, y and z are all zero is the identity, whichever sign w has.
    if (std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.z) > 1e-7f) t.setRotation(Quat{});
    placedWith_.ownVersion = t.version();  // our own moves are no reason to place again
}

}  // namespace engine::ui
