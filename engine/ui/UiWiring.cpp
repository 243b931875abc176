/*
 * Connects the interface system to the engine's input and rendering by implementing its pointer,
 * text and sprite-size interfaces on top of Input, TextRasteriser and Sprite. InstallUi puts these
 * adapters in place and registers an overlay. Whenever the overlay runs, it asks the UiSystem for
 * its draw lists and passes each command to DrawCommand, which picks a texture or rasterises text,
 * builds triangles, clips them if asked and hands them to Submit. Measuring and drawing both take
 * their text style from StyleFor, so layout and picture agree on the font and pixel size.
 */
#include "engine/ui/UiWiring.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScreenPoints.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasteriser.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiInspect.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

class InputPointer : public PointerSource {
public:
    // Without a current Input the default state goes back, with present false and no buttons set.
    // With one, the pointer counts as present even when no button is held.
    PointerState State() const override {
        PointerState s;
        if (!Input::Current()) return s;
        s.present = true;
        s.position = Input::mousePosition().xy();
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        s.scroll = Input::mouseScrollDelta();
        return s;
    }
};

TextStyle StyleFor(const std::string& font, float size) {
    TextStyle s;
    if (!font.empty()) s.font = font;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    s.alignment = TextAlignment::Left;
    return s;
}

class RasteriserMeasurer : public TextMeasurer {
public:
    // Measures at the rounded pixel size, then scales the result back to the requested one. At
    // size 10.4 the text is measured at 10, so a measured width of 50 is reported as 50 * 10.4 /
    // 10 = 52.
    float Width(std::string_view text, float fontSize, const std::string& font) const override {
        if (text.empty()) return 0;
        return TextRasteriser::Get().Measure(std::string(text), StyleFor(font, fontSize)).x * fontSize /
               static_cast<float>(StyleFor(font, fontSize).pixelSize);
    }
    float LineHeight(float fontSize, const std::string& font) const override {
        // The sample has both a tall letter and one that reaches below the baseline. If it
        // measures no height, the spacing falls back to 1.2 font sizes, as in
        // MonospaceTextMeasurer.
        const float h = TextRasteriser::Get().Measure("Ag", StyleFor(font, fontSize)).y;
        return h > 0 ? h * fontSize / static_cast<float>(StyleFor(font, fontSize).pixelSize) : fontSize * 1.2f;
    }
};

class SpriteSizes : public SpriteSizeProvider {
public:
    std::optional<Vec2> NativeSize(const std::string& path) const override {
        auto sprite = Sprite::Load(path);
        if (!sprite || sprite->missing()) return std::nullopt;
        return sprite->nativeSize();
    }
};

// Converts a triangle list (three vertices per triangle) to pixel coordinates and adds it to the
// draw list in one colour. Fewer than three vertices, for example after clipping removed
// everything, add nothing.
void Submit(DrawList& list, const TextureSource& texture, const std::vector<UiVertex>& tris, Color color) {
    if (tris.size() < 3) return;
    std::vector<Vertex> v;
    std::vector<int> idx;
    auto vertex = [&](const UiVertex& t) {
        // Textures run top to bottom; the interface's uv runs bottom to top.
        return Vertex{list.view().ToPixels(Vec3(t.position)), color, {t.uv.x, 1 - t.uv.y}};
    };
    auto same = [](const UiVertex& a, const UiVertex& b) { return a.position == b.position && a.uv == b.uv; };
    // Recognises two triangles laid out as corners 0,1,2 and 0,2,3: vertex 3 repeats vertex 0 and
    // vertex 4 repeats vertex 2. The distinct corners are therefore vertices 0, 1, 2 and 5. Both
    // position and uv must match, otherwise the general path below is taken.
    if (tris.size() == 6 && same(tris[3], tris[0]) && same(tris[4], tris[2])) {
        // A whole rectangle: handed on as one quad, which the backends draw as a
        // single copy (the software triangle path leaves seams on large quads).
        for (int i : {0, 1, 2, 5}) v.push_back(vertex(tris[static_cast<std::size_t>(i)]));
        idx = {0, 1, 2, 0, 2, 3};
    } else {
        v.reserve(tris.size());
        idx.reserve(tris.size());
        for (const UiVertex& t : tris) {
            v.push_back(vertex(t));
            idx.push_back(static_cast<int>(idx.size()));
        }
    }
    list.AddTriangles(texture, std::move(v), std::move(idx));
}

// An image uses its render texture first and its sprite path second; with neither, the texture
// source stays empty and the shape is still submitted. A sprite that is missing or gives no raster
// draws nothing.
void DrawCommand(DrawList& list, const UiDrawCommand& cmd) {
    if (cmd.kind == UiDrawCommand::Kind::Image) {
        TextureSource texture;
        if (cmd.texture) {
            texture.renderTexture = cmd.texture;
        } else if (!cmd.sprite.empty()) {
            auto sprite = Sprite::Load(cmd.sprite);
            if (!sprite || sprite->missing()) return;
            texture.raster = sprite->RasterFor(cmd.rect.width, cmd.rect.height);
            if (!texture.raster) return;
        }
        auto tris = ImageTriangles(cmd);
        if (cmd.clipped) tris = ClipTriangles(tris, cmd.clip);
        Submit(list, texture, tris, cmd.color);
        return;
    }
    std::vector<std::shared_ptr<const Raster>> rasters;
    std::vector<float> widths;
    const TextStyle style = StyleFor(cmd.font, cmd.fontSize);
    // An empty line still adds a null raster and a zero width, so index i means the same line in
    // rasters, widths and the placed result.
    for (const std::string& line : cmd.lines) {
        auto r = line.empty() ? nullptr : TextRasteriser::Get().Rasterise(line, style);
        // The width has to be read before the move on the next line empties r.
        widths.push_back(r ? static_cast<float>(r->width()) : 0.0f);
        rasters.push_back(std::move(r));
    }
    const auto placed = PlaceTextLines(cmd, widths);
    for (std::size_t i = 0; i < placed.size() && i < rasters.size(); ++i) {
        if (!rasters[i]) continue;
        auto tris = QuadTriangles(placed[i].corners);
        if (cmd.clipped) tris = ClipTriangles(tris, cmd.clip);
        Submit(list, TextureSource{rasters[i], nullptr}, tris, cmd.color);
    }
}

}  // namespace

UiSystem& InstallUi(Engine& engine) {
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetPointerSource(std::make_shared<InputPointer>());
    ui.SetTextMeasurer(std::make_shared<RasteriserMeasurer>());
    ui.SetSpriteSizeProvider(std::make_shared<SpriteSizes>());
    // Without a DrawSystem no overlay is added, while the pointer, measuring and sprite sizes set
    // above still work. The overlay holds a reference to the UiSystem, so that system must outlive
    // it.
    if (DrawSystem* draw = DrawSystem::Of(engine)) {
        draw->AddOverlay(0, [&ui](DrawList& list, RenderBackend&) {
            for (const CanvasDrawList& canvas : ui.BuildDrawLists())
                for (const UiDrawCommand& cmd : canvas.commands) DrawCommand(list, cmd);
        });
    }
    // The static initialiser runs once per process, so later calls, even for other engines, do not
    // add a second provider. The lambda captures nothing and so is not tied to the first engine.
    static const bool providerAdded = [] {
        ScreenPoints::AddProvider([](const SceneObject& o) { return UiScreenPoint(o); });
        return true;
    }();
    (void)providerAdded;
    return ui;
}

}  // namespace engine::ui
