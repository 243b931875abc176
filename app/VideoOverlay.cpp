/*
 * Shows a playing video over the game and lets a press close it. InstallVideoOverlay adds two
 * callbacks to the engine: one draws, the other runs in the input phase of the frame. They share
 * no state of their own. Both ask the current Services for the video on show, and both take the
 * button's place from CloseButtonNow, so the drawn square and the pressed area follow the same
 * screen size.
 */
#include "app/VideoOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawSystem.h"
#include "sdk/Services.h"

namespace app {
namespace {

// A square given by its centre and half its side; points on the edge count as inside.
struct CloseButton {
    engine::Vec2 centre;
    float half;
    bool Contains(engine::Vec2 p) const {
        return std::fabs(p.x - centre.x) <= half && std::fabs(p.y - centre.y) <= half;
    }
};

// Screen pixels, origin bottom left: top right corner, sized to the screen.
CloseButton CloseButtonNow() {
    const float h = static_cast<float>(engine::Screen::height());
    const float w = static_cast<float>(engine::Screen::width());
    // On a 1080 x 1920 screen half is 57.6 and the centre is (953.28, 1793.28), which leaves 1.2
    // halves, about 69 pixels, free to the top and right edges.
    const float half = h * 0.03f;
    return {{w - half * 2.2f, h - half * 2.2f}, half};
}

void Quad(engine::DrawList& list, engine::Vec2 min, engine::Vec2 max, engine::Color color) {
    const engine::Vec3 corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
    list.AddQuad(engine::TextureSource{}, corners, color);
}

void Text(engine::DrawList& list, const std::string& text, engine::Vec2 at, float lineHeight, engine::Color color,
          bool bold = false) {
    engine::TextStyle style;
    style.pixelSize = std::max(8, static_cast<int>(lineHeight));
    if (bold) style.font = "DejaVuSans-Bold";
    list.AddText(text, style, lineHeight, engine::Mat4::TRS({at.x, at.y, 0}, {}, {1, 1, 1}), color);
}

void Draw(engine::DrawList& list) {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    const auto shown = services->Video().Showing();
    if (!shown) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Color white{1, 1, 1, 1};
    Quad(list, {0, 0}, {w, h}, {0.07f, 0.06f, 0.12f, 0.96f});
    Text(list, shown->title, {w * 0.5f, h * 0.62f}, h * 0.035f, white, true);
    // Rounded up, so 4.2 seconds shows 5, and 0 appears only once no time is left; negative time
    // is held at 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, shown->secondsLeft)));
    Text(list, std::to_string(left), {w * 0.5f, h * 0.5f}, h * 0.09f, {1.0f, 0.82f, 0.4f, 1});
    // Until the video is closable neither the hint nor the button is drawn; the input hook tests
    // the same flag.
    if (!shown->closable) return;
    Text(list, "Closing now earns no reward", {w * 0.5f, h * 0.4f}, h * 0.018f, {0.8f, 0.8f, 0.9f, 1});
    const CloseButton b = CloseButtonNow();
    Quad(list, b.centre - engine::Vec2{b.half, b.half}, b.centre + engine::Vec2{b.half, b.half},
         {1, 1, 1, 0.9f});
    Text(list, "X", b.centre, b.half * 1.2f, {0.1f, 0.1f, 0.15f, 1}, true);
}

}  // namespace

void InstallVideoOverlay(engine::Engine& engine) {
    if (engine::DrawSystem* draw = engine::DrawSystem::Of(engine))
        draw->AddOverlay(1 << 20, [](engine::DrawList& list, engine::RenderBackend&) { Draw(list); });
    engine.AddHook(engine::FramePhase::Input, [] {
        sdk::Services* services = sdk::Services::Current();
        if (!services || !engine::Input::GetMouseButtonDown(0)) return;
        const auto shown = services->Video().Showing();
        if (shown && shown->closable && CloseButtonNow().Contains(engine::Input::mousePosition().xy()))
            services->Video().Close();
    });
}

}  // namespace app
