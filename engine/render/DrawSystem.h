#pragma once
// Drawing, hooked at the end of the frame. Cameras draw the world in order of
// depth (those with a CameraTarget first, into their textures); within a
// camera, drawables sort by drawing order, then depth, then scene order. The
// overlays (the interface canvases) then draw over the screen, by their order.
//
// In a window the system draws every frame. Headless it draws only when asked
// for a screenshot, which always renders with SDL's software renderer at the
// screen's size.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Engine;
class Camera;
class SdlRenderBackend;

class DrawSystem {
public:
    DrawSystem();
    ~DrawSystem();

    // Adds the system to the engine and hooks it at the draw step. With a
    // backend it draws there every frame; without, only on demand.
    static DrawSystem& Install(Engine& engine, std::shared_ptr<RenderBackend> backend = nullptr);
    static DrawSystem* Of(Engine& engine);

    void SetBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }

    // Draws the current scene on a backend's output (and its cameras' textures).
    void Render(RenderBackend& backend);
    // Renders the current frame with the software renderer at the screen's size
    // and writes it as PNG. False, with `error`, when it cannot.
    bool Screenshot(const std::filesystem::path& file, std::string* error);
    // The software backend screenshots use (made on first use, remade when the screen size changes).
    SdlRenderBackend* SoftwareBackend();

    // Something drawn over the world after every camera, in increasing `order`
    // (the interface canvases). It submits to the list in target pixels or
    // through a view it sets; the list is drawn in submission order.
    using Overlay = std::function<void(DrawList& list, RenderBackend& backend)>;
    int AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(int id);

    // Runs at the start of every Render, before any camera draws: work that
    // only matters when a picture is made (a video frame uploaded into its
    // texture) waits here, so headless frames without a screenshot skip it.
    int AddBeforeRender(std::function<void()> hook);
    void RemoveBeforeRender(int id);

    std::uint64_t framesRendered() const { return framesRendered_; }

    // The view a camera has of a target of this size.
    static View ViewOf(const Camera& camera, int targetWidth, int targetHeight);

private:
    void DrawCamera(Camera& camera, RenderBackend& backend, int width, int height);
    Engine* engine_ = nullptr;  // the engine it was installed in
    std::shared_ptr<RenderBackend> backend_;
    std::unique_ptr<SdlRenderBackend> software_;
    DrawList list_;
    struct OverlayEntry {
        int id, order;
        Overlay draw;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    std::vector<std::pair<int, std::function<void()>>> beforeRender_;
    int nextBeforeRender_ = 1;
    std::uint64_t framesRendered_ = 0;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
