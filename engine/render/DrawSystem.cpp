/*
 * Turns the scene into pictures, either once a frame through the draw hook or on demand for a
 * screenshot, and both paths go through Render. One draw list is shared by cameras and overlays,
 * so each Begin must be flushed before the next one starts. The backend's current target is shared
 * state too: textures are drawn first, then the target goes back to the output for the screen. A
 * screenshot renders into an offscreen software backend, encodes the pixels in memory and swaps
 * the finished file into place.
 */
#include "engine/render/DrawSystem.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Drawable.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SkeletonDrawing.h"

namespace engine {

ENGINE_COMPONENT(CameraTarget);

// Defined here because software_ is a unique_ptr to a class the header only forward declares, and
// deleting it needs the full type.
DrawSystem::DrawSystem() = default;
DrawSystem::~DrawSystem() = default;

DrawSystem& DrawSystem::Install(Engine& engine, std::shared_ptr<RenderBackend> backend) {
    DrawSystem& ds = engine.AddSystem<DrawSystem>();
    ds.backend_ = std::move(backend);
    ds.engine_ = &engine;
    DrawSystem* self = &ds;  // the engine drops its hooks before its systems
    engine.AddHook(FramePhase::Draw, [self] {
        // Tested each frame rather than at install, so a backend given later through SetBackend
        // starts drawing without a new hook.
        if (!self->backend_) return;
        self->Render(*self->backend_);
        self->backend_->Present();
    });
    return ds;
}

DrawSystem* DrawSystem::Of(Engine& engine) { return engine.GetSystem<DrawSystem>(); }

View DrawSystem::ViewOf(const Camera& camera, int targetWidth, int targetHeight) {
    View v;
    v.centre = camera.transform().position().xy();
    // The floor keeps the half height above zero; a NaN size fails the comparison and gets the
    // floor too.
    v.halfHeight = camera.orthographicSize > 1e-4f ? camera.orthographicSize : 1e-4f;
    v.targetWidth = std::max(1, targetWidth);
    v.targetHeight = std::max(1, targetHeight);
    return v;
}

int DrawSystem::AddOverlay(int order, Overlay overlay) {
    const int id = nextOverlay_++;
    overlays_.push_back(OverlayEntry{id, order, std::move(overlay)});
    // Stable, so equal orders keep the order they were added in: orders 5, 0, 5 with ids 1, 2, 3
    // end up as ids 2, 1, 3.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void DrawSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

int DrawSystem::AddBeforeRender(std::function<void()> hook) {
    const int id = nextBeforeRender_++;
    beforeRender_.emplace_back(id, std::move(hook));
    return id;
}

void DrawSystem::RemoveBeforeRender(int id) {
    std::erase_if(beforeRender_, [id](const auto& e) { return e.first == id; });
}

void DrawSystem::DrawCamera(Camera& camera, RenderBackend& backend, int width, int height) {
    // Clears whichever target Render has set, and does so even when no engine is found below.
    if (camera.clearBackground) backend.Clear(camera.backgroundColor);
    list_.Begin(ViewOf(camera, width, height));
    const float camZ = camera.transform().position().z;
    Engine* engine = engine_ ? engine_ : Engine::Current();
    if (!engine) return;
    const auto& components = engine->scene().ActiveComponents();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* d = dynamic_cast<Drawable*>(components[i]);
        // A skeleton player is a component of its own kind, drawn here among the drawables.
        auto* skeleton = d ? nullptr : dynamic_cast<SkeletonAnimation*>(components[i]);
        Component* c = d ? static_cast<Component*>(d) : skeleton;
        if (!c || !c->isActiveAndEnabled()) continue;
        const float z = c->transform().position().z;
        // Depth is measured along +z from the camera: with the camera at z -10, an object at z 0
        // has distance 10 and is drawn if the near and far planes enclose 10.
        const float distance = z - camZ;
        if (distance < camera.nearClipPlane || distance > camera.farClipPlane) continue;
        // The index in the active components is the last tie-breaker, so skipped components leave
        // gaps but never change the relative order.
        list_.SetKey(d ? d->sortingOrder : skeleton->order, z, static_cast<int>(i));
        if (d)
            d->Draw(list_);
        else
            DrawSkeleton(list_, *skeleton);
    }
    list_.Flush(backend);
}

void DrawSystem::Render(RenderBackend& backend) {
    ++framesRendered_;
    // Working on the copy also means a hook removed by an earlier one still runs this time, and
    // one added now waits for the next Render.
    const auto before = beforeRender_;  // a hook may remove itself
    for (const auto& [id, hook] : before) hook();
    Engine* engine = engine_ ? engine_ : Engine::Current();
    std::vector<Camera*> cameras;
    if (engine)
        for (Camera* c : engine->scene().FindObjectsOfType<Camera>())
            if (c->enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    std::vector<Camera*> onScreen;
    for (Camera* c : cameras) {
        auto* target = c->gameObject().GetComponent<CameraTarget>();
        if (!target || !target->enabled()) {
            onScreen.push_back(c);
            continue;
        }
        // An enabled target without a texture draws nowhere; the camera does not fall back to the
        // screen.
        if (!target->texture) continue;
        backend.SetTarget(target->texture);
        DrawCamera(*c, backend, target->texture->width(), target->texture->height());
        target->texture->MarkDrawn();
    }
    backend.SetTarget(nullptr);
    const int w = backend.outputWidth(), h = backend.outputHeight();
    // Cameras that draw only into textures don't count here, so the output still goes black. The
    // flag is never reset, which limits the warning to one per system.
    if (onScreen.empty()) {
        backend.Clear(Color::Black());
        if (!warnedNoCamera_) Log::Warning("Nothing drawn: no active camera");
        warnedNoCamera_ = true;
    }
    for (Camera* c : onScreen) DrawCamera(*c, backend, w, h);

    // Overlays get a view in screen pixels: origin bottom left, y up.
    View screen;
    screen.targetWidth = std::max(1, w);
    screen.targetHeight = std::max(1, h);
    screen.centre = {w * 0.5f, h * 0.5f};
    // Half the height in pixels makes one unit one pixel: 1280 by 720 gives centre (640, 360) and
    // half height 360, so y runs from 0 to 720.
    screen.halfHeight = std::max(1, h) * 0.5f;
    const auto overlays = overlays_;  // an overlay may remove itself
    for (const auto& o : overlays) {
        list_.Begin(screen);
        list_.SetKey(0, 0, 0);
        o.draw(list_, backend);
        list_.Flush(backend, false);
    }
    backend.CollectGarbage();
}

SdlRenderBackend* DrawSystem::SoftwareBackend() {
    const int w = Screen::width(), h = Screen::height();
    if (!software_ || software_->outputWidth() != w || software_->outputHeight() != h) {
        // The old backend goes before the new one is made, so a failed start leaves null and the
        // next call tries again. Pointers returned earlier dangle once the size changes.
        software_.reset();
        std::string error;
        software_ = SdlRenderBackend::Offscreen(w, h, &error);
        if (!software_) Log::Error("The software renderer does not start: " + error);
    }
    return software_.get();
}

namespace {
// Writes next to the target and renames over it, so the target is either the
// whole picture or as it was. A target that exists and is no regular file (a
// device, a folder) is refused: a screenshot never writes into one.
bool WriteWhole(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        *error = "cannot write " + file.string() + ": not a regular file";
        return false;
    }
    // A failure here is not checked, because the open below then fails and reports the reason.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The same folder keeps the rename within one file system, where it replaces the target in one
    // step. For shots/a.png and process 42 this is shots/.a.png.tmp-42.
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail if the temporary name already exists, instead of writing into
    // that file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    int failure = 0;
    // A write may take only part: if 4096 of 10000 bytes go out, the next starts at 4096 with 5904
    // left. A zero return counts as a full disk, since retrying it could loop forever.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Close can report a delayed write error, so it is checked before the rename. The first
    // failure is kept, as later calls may overwrite errno.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), file.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        *error = "cannot write " + file.string() + ": " + std::strerror(failure);
        return false;
    }
    return true;
}
}  // namespace

// Needs a non-null `error`. It runs a full Render, so before-render hooks fire and framesRendered
// goes up, but Present is not called.
bool DrawSystem::Screenshot(const std::filesystem::path& file, std::string* error) {
    SdlRenderBackend* sw = SoftwareBackend();
    if (!sw) {
        *error = "the software renderer does not start";
        return false;
    }
    Render(*sw);
    SDL_Surface* pixels = sw->ReadPixels();
    if (!pixels) {
        *error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // The PNG is made in memory and then written whole, so a half-written
    // picture never passes for a screenshot.
    std::vector<unsigned char> png;
    const bool encoded = EncodePng(*pixels, png, error);
    // The surface is ours to free, and freeing it before looking at the result covers failed
    // encoding as well.
    SDL_FreeSurface(pixels);
    return encoded && WriteWhole(file, png, error);
}

}  // namespace engine
