/*
 * Holds the size, name and CPU-side pixels of an offscreen picture and shares those loaded from
 * resources by path. No GPU work happens here: SetPixels stores a packed copy and raises a version
 * number, which a backend compares with the one it last uploaded. The field codec turns template
 * paths into these shared textures through Load.
 */
#include "engine/render/RenderTexture.h"

#include <atomic>
#include <cstring>
#include <map>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
// Backends key their own textures on this id, so it is not reused within a run.
std::atomic<std::uint64_t> g_nextId{1};
// Holds strong references: a loaded texture lives until ClearCache even when nothing else uses it.
std::map<std::string, std::shared_ptr<RenderTexture>>& Loaded() {
    static std::map<std::string, std::shared_ptr<RenderTexture>> m;
    return m;
}
constexpr int kMaxSide = 8192;
}  // namespace

// Sizes out of range are clamped here, 0 to 1 and 10000 to 8192, whereas Load refuses such a file.
RenderTexture::RenderTexture(int width, int height, std::string name)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      name_(std::move(name)),
      id_(g_nextId++) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
    return std::make_shared<RenderTexture>(width, height, std::move(name));
}

std::shared_ptr<RenderTexture> RenderTexture::Load(const std::string& path) {
    if (auto it = Loaded().find(path); it != Loaded().end()) return it->second;
    auto file = Resources::Resolve(path, {".rendertexture"});
    if (!file) {
        Log::Warning("Render texture '" + path + "' not found");
        return nullptr;
    }
    auto text = Resources::ReadText(*file);
    // Nesting is checked before parsing. Exceptions are off and comments allowed, so unreadable,
    // too deep or malformed text all end as a non-object and take the warning below.
    Json j =
        text && JsonNestedWithin(*text, kMaxTemplateDepth, true) ? Json::parse(*text, nullptr, false, true) : Json();
    // Compared as 64-bit values before the narrowing to int: 4294967808 is refused instead of
    // turning into 512.
    if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
        !j["height"].is_number_integer() || j["width"].get<long long>() < 1 || j["height"].get<long long>() < 1 ||
        j["width"].get<long long>() > kMaxSide || j["height"].get<long long>() > kMaxSide) {
        Log::Warning("Render texture '" + path + "' is not a {\"width\": W, \"height\": H} record");
        return nullptr;
    }
    auto rt = Create(j["width"].get<int>(), j["height"].get<int>(), path);
    Loaded()[path] = rt;
    return rt;
}

// Current holders keep their texture; the next Load of that path makes a new one with a new id.
void RenderTexture::ClearCache() { Loaded().clear(); }

// Null data or rows too short for the width (under 2048 bytes at 512 pixels) leave the old picture
// and version untouched.
void RenderTexture::SetPixels(const void* rgba, int pitch) {
    if (!rgba || pitch < width_ * 4) return;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * width_ * 4,
                    static_cast<const std::uint8_t*>(rgba) + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(width_) * 4);
    ++pixelsVersion_;
}

// Null or an empty string clears the reference. A well-formed path whose texture cannot be loaded
// still succeeds, leaving null after Load's warning.
bool FieldCodec<std::shared_ptr<RenderTexture>>::Read(const Json& j, std::shared_ptr<RenderTexture>& v,
                                                      LoadContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return c.Fail("expected a render texture path");
    if (!Resources::IsSafePath(j.get<std::string>())) return c.Fail("not a resource path");
    v = RenderTexture::Load(j.get<std::string>());
    return true;
}

}  // namespace engine
