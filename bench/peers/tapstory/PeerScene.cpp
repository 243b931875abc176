// The synthetic peer scene for bench/peers/compare.sh, in our engine, built the
// way bench/peers/godot/scene.gd builds it in Godot's: 200 sprites, 25 buttons
// (each with its label) and 25 labels on a canvas, 10 kinematic trigger bodies
// and 20 looping tweens (10 move sprites, 10 move the triggers). Headless, with
// the systems the game installs (bench/GameSceneRun.h, no game scene); it runs
// `--frames N` frames of 1/60 s and exits.
//   tapstory_peer_scene --frames 10000
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "bench/GameSceneRun.h"
#include "engine/core/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

// Godot's scene is in pixels; ours is in world units of 100 pixels.
constexpr float kUnit = 0.01f;

const char* kSquare = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
  <rect width="64" height="64" fill="#ff9933"/></svg>)svg";

engine::ui::RectTransform& Place(engine::SceneObject& o, engine::Vec2 topLeft, engine::Vec2 size) {
    auto* r = o.AddComponent<engine::ui::RectTransform>();
    r->setAnchors({0, 1}, {0, 1});
    r->setPivot({0, 1});
    r->setSizeDelta(size);
    r->setAnchoredPosition({topLeft.x, -topLeft.y});
    return *r;
}

void BuildScene(engine::Scene& scene) {
    auto* cam = scene.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({5.4f, 9.6f, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 9.6f;

    auto sprite = engine::Sprite::FromSvg("peer/square", kSquare);
    std::vector<engine::SceneObject*> sprites;
    for (int i = 0; i < 200; ++i) {
        auto* o = scene.CreateObject("Sprite" + std::to_string(i));
        o->transform().setLocalPosition({(i % 20) * 50.0f * kUnit, (i / 20) * 100.0f * kUnit, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 3;
        sprites.push_back(o);
    }

    auto* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<engine::ui::Canvas>();
    canvasObj->AddComponent<engine::ui::CanvasScaler>();
    for (int i = 0; i < 25; ++i) {
        auto* b = scene.CreateObject("Button" + std::to_string(i), &canvasObj->transform());
        Place(*b, {40, 40.0f + i * 70}, {300, 60});
        b->AddComponent<engine::ui::Image>();
        b->AddComponent<engine::ui::Button>();
        // Godot's button draws its own text; ours carries a label for it.
        auto* text = scene.CreateObject("Text", &b->transform());
        Place(*text, {0, 0}, {300, 60});
        text->AddComponent<engine::ui::TextLabel>()->text = "Button " + std::to_string(i);
        auto* l = scene.CreateObject("Label" + std::to_string(i), &canvasObj->transform());
        Place(*l, {400, 40.0f + i * 70}, {300, 60});
        l->AddComponent<engine::ui::TextLabel>()->text = "Label " + std::to_string(i);
    }

    std::vector<engine::SceneObject*> triggers;
    for (int i = 0; i < 10; ++i) {
        auto* o = scene.CreateObject("Trigger" + std::to_string(i));
        o->transform().setLocalPosition({100 * kUnit, (200.0f + i * 100) * kUnit, 0});
        o->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->radius = 40 * kUnit;
        c->isTrigger = true;
        triggers.push_back(o);
    }

    for (int i = 0; i < 10; ++i) {
        engine::Transform& t = sprites[static_cast<std::size_t>(i * 20)]->transform();
        engine::Tweens::Move(t, t.position() + engine::Vec3{500 * kUnit, 300 * kUnit, 0}, 1.0f + i * 0.1f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    for (int i = 0; i < 10; ++i) {
        // Each trigger keeps to its own lane, as in Godot's scene: no overlaps to report.
        engine::Transform& t = triggers[static_cast<std::size_t>(i)]->transform();
        engine::Tweens::Move(t, t.position() + engine::Vec3{600 * kUnit, 0, 0}, 0.8f + i * 0.05f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Restart);
    }
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
    if (frames < 0) {
        std::cerr << "usage: tapstory_peer_scene --frames N\n";
        return 2;
    }
    // The engine with the systems the game installs headless (no window, null audio).
    benchsupport::GameSceneRun run("tapstory-peer-scene", false);
    engine::Engine& engine = *run.engine;
    BuildScene(engine.scene());
    for (long f = 0; f < frames; ++f) engine.Step(engine::Engine::kFixedDelta);
    return 0;
}
