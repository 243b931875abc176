/*
 * Turns a resource path or SVG text into a sprite and hands out pixels for the size it is drawn
 * at. A PNG is decoded once at load and used at its own size, while an SVG keeps its text and is
 * rasterised when RasterFor asks for a size it does not hold. That lookup goes from the sprite's
 * own short cache to the disk cache and last to SDL_image. The cached SVG pictures of all sprites
 * share one use clock and one byte count, which every insertion and removal must keep in step.
 * Failed loads give a blank sprite instead of null.
 */
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RasterDiskCache.h"

namespace engine {
namespace {

// Only this counter is atomic. The clock, the byte count and the Loaded map are plain, so loading,
// drawing and destroying sprites must not overlap between threads.
std::atomic<std::uint64_t> g_rasterisations{0};
constexpr int kMaxRasterSide = 4096;
// Sizes held per sprite, whatever the budget; a fifth pushes out the least recently used.
constexpr std::size_t kSizesKept = 4;
std::uint64_t g_useClock = 0;  // one clock for every sprite: "used longest ago" compares across them
std::size_t g_cachedBytes = 0;
// Rasters kept across frames; the least recently drawn go first. A phone-sized
// budget: a few full-screen pictures and the sprites of a level and its screens.
std::size_t g_budget = 40u << 20;

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m;
    return m;
}

// The text of one attribute of a start tag, or "" when absent.
std::string Attribute(const std::string& tag, const std::string& name) {
    // A hit inside a longer name is skipped and the search goes on: for "width" in
    // `stroke-width="2" width="10"`, the first hit follows a '-', so the result is 10.
    for (std::size_t pos = 0; (pos = tag.find(name, pos)) != std::string::npos; pos += name.size()) {
        // A whole attribute name: preceded by white space and followed by '='.
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
        std::size_t i = pos + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        if (end == std::string::npos) return "";
        return tag.substr(i + 1, end - i - 1);
    }
    return "";
}

// A length in pixels ("120", "120px", "90pt"); NaN for percentages and the unparseable.
float Length(const std::string& text) {
    if (text.empty()) return NAN;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || v <= 0) return NAN;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (unit.empty() || unit == "px") return v;
    // CSS units at 96 pixels to the inch: 90pt gives 90 * 96 / 72 = 120.
    if (unit == "pt") return v * 96.0f / 72.0f;
    if (unit == "mm") return v * 96.0f / 25.4f;
    if (unit == "cm") return v * 96.0f / 2.54f;
    if (unit == "in") return v * 96.0f;
    return NAN;
}

}  // namespace

bool Sprite::ParseSvgSize(const std::string& svg, Vec2& size) {
    // Only the root element's size is needed, so a scan for it does; a full XML
    // parser would buy nothing here.
    std::size_t pos = 0;
    for (;; ++pos) {
        pos = svg.find('<', pos);
        if (pos == std::string::npos) return false;
        // Comments are jumped over whole, so an "<svg" written inside one is not taken for the
        // root.
        if (svg.compare(pos, 4, "<!--") == 0) {
            pos = svg.find("-->", pos);
            if (pos == std::string::npos) return false;
            continue;
        }
        // The character after the name must end it, or an element whose name merely starts with
        // "svg" would match.
        const char after = pos + 4 < svg.size() ? svg[pos + 4] : '\0';
        if (svg.compare(pos, 4, "<svg") == 0 && (std::isspace(static_cast<unsigned char>(after)) || after == '>'))
            break;
    }
    const std::size_t close = svg.find('>', pos);
    if (close == std::string::npos) return false;
    const std::string tag = " " + svg.substr(pos + 4, close - pos - 4);
    float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    float vw = NAN, vh = NAN;
    {
        std::string box = Attribute(tag, "viewBox");
        // The four numbers may be split by commas or spaces; strtof skips only white space, so
        // "0,0,24,12" becomes "0 0 24 12".
        for (char& ch : box)
            if (ch == ',') ch = ' ';
        float v[4];
        const char* p = box.c_str();
        int n = 0;
        for (; n < 4; ++n) {
            char* end = nullptr;
            v[n] = std::strtof(p, &end);
            if (end == p) break;
            p = end;
        }
        if (n == 4 && v[2] > 0 && v[3] > 0) {
            vw = v[2];
            vh = v[3];
        }
    }
    // Missing sides come from the viewBox. With width 120 and a viewBox of 24 by 12, the height is
    // 120 * 12 / 24 = 60. One side without a viewBox stays NaN and fails below, leaving `size`
    // untouched.
    if (std::isnan(w) && std::isnan(h)) {
        w = vw;
        h = vh;
    } else if (std::isnan(w)) {
        w = std::isnan(vw) ? NAN : h * vw / vh;
    } else if (std::isnan(h)) {
        h = std::isnan(vh) ? NAN : w * vh / vw;
    }
    if (std::isnan(w) || std::isnan(h)) return false;
    size = {w, h};
    return true;
}

std::shared_ptr<Sprite> Sprite::FromSvg(const std::string& name, std::string svg, float pixelsPerUnit) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = name;
    s->setPixelsPerUnit(pixelsPerUnit);
    if (!ParseSvgSize(svg, s->nativeSize_)) {
        Log::Warning("Sprite '" + name + "' is an SVG without a width and height or a viewBox; it draws nothing");
        return s;
    }
    s->kind_ = Kind::Svg;
    // Moved only after ParseSvgSize has read it. The text must stay with the sprite, as each new
    // size is rasterised from it.
    s->svg_ = std::move(svg);
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    std::shared_ptr<Sprite> s;
    auto file = Resources::Resolve(path, {".svg", ".png", ""});
    if (!file) {
        Log::Warning("Sprite '" + path + "' not found");
    } else if (file->extension() == ".svg") {
        auto text = Resources::ReadText(*file);
        if (text) s = FromSvg(path, std::move(*text));
    } else if (file->extension() == ".png") {
        SDL_Surface* surface = IMG_Load(file->c_str());
        if (!surface) {
            Log::Warning("Sprite '" + path + "' cannot be read: " + IMG_GetError());
        } else {
            s.reset(new Sprite());
            s->name_ = path;
            s->kind_ = Kind::Png;
            s->png_ = std::make_shared<const Raster>(surface, path);
            s->nativeSize_ = {static_cast<float>(s->png_->width()), static_cast<float>(s->png_->height())};
        }
    } else {
        Log::Warning("Sprite '" + path + "' is neither an SVG nor a PNG file");
    }
    // Failures are stored too, so a missing file is looked up and warned about once, not on each
    // Load, until ClearCache.
    if (!s) {
        s.reset(new Sprite());
        s->name_ = path;
    }
    loaded[path] = s;
    return s;
}

// Sprites still held elsewhere live on; the next Load of their path makes a new one from the file.
void Sprite::ClearCache() { Loaded().clear(); }

Sprite::~Sprite() {
    while (!cache_.empty()) Forget(cache_.size() - 1);
}

void Sprite::Forget(std::size_t index) {
    const Cached& c = cache_[index];
    // Must match what RasterFor adds, four bytes a pixel. It is read before the erase, which
    // invalidates `c`. Anyone still holding the raster keeps it alive.
    g_cachedBytes -= static_cast<std::size_t>(c.width) * c.height * 4;
    cache_.erase(cache_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Sprite::TrimToBudget(const Sprite* keep) {
    // Only sprites loaded by path are reachable here; the picture just made is kept.
    while (g_cachedBytes > g_budget) {
        Sprite* owner = nullptr;
        std::size_t index = 0;
        std::uint64_t oldest = ~0ull;
        for (auto& [path, sprite] : Loaded())
            for (std::size_t i = 0; i < sprite->cache_.size(); ++i) {
                // RasterFor appends the new picture before trimming, so it is the last entry of
                // `keep`. Without this a 4096 by 4096 picture, 64 MiB, would be evicted at once
                // under the default 40 MiB budget.
                const bool newest = sprite.get() == keep && i + 1 == sprite->cache_.size();
                if (!newest && sprite->cache_[i].lastUse < oldest) {
                    oldest = sprite->cache_[i].lastUse;
                    owner = sprite.get();
                    index = i;
                }
            }
        // Nothing left to evict: the total may stay above the budget, and looping on would never
        // end.
        if (!owner) return;
        owner->Forget(index);
    }
}

std::size_t Sprite::cachedBytes() { return g_cachedBytes; }

void Sprite::SetCacheBudget(std::size_t bytes) {
    g_budget = bytes;
    TrimToBudget(nullptr);
}

std::uint64_t Sprite::rasterisations() { return g_rasterisations.load(); }

int Sprite::BucketFor(float pixels) {
    // Written as a negation so that NaN also ends up at 1.
    if (!(pixels > 1)) return 1;
    if (pixels >= kMaxRasterSide) return kMaxRasterSide;
    // Steps of 2^(1/8): a picture at most 9 % larger than drawn, and a tween of scale
    // re-rasterises once per step rather than every frame.
    const double step = std::ceil(std::log2(static_cast<double>(pixels)) * 8.0 - 1e-9);
    // For 100 pixels, log2 * 8 is about 53.15, so step 54 gives 2^6.75 = 107.6, rounded up to 108.
    // The small subtractions keep rounding errors from pushing an exact 128 up a step.
    return std::min(kMaxRasterSide, static_cast<int>(std::ceil(std::pow(2.0, step / 8.0) - 1e-6)));
}

std::shared_ptr<const Raster> Sprite::RasterFor(float pixelWidth, float pixelHeight) {
    if (kind_ == Kind::Png) return png_;
    if (kind_ != Kind::Svg || broken_) return nullptr;
    // One uniform scale: the larger of the two the drawing asks for; the backend stretches the rest.
    const float scale = std::max(pixelWidth / nativeSize_.x, pixelHeight / nativeSize_.y);
    // Rejects zero, negative, NaN and infinite requests before they reach the integer conversions.
    if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
    const float longNative = std::max(nativeSize_.x, nativeSize_.y);
    // The long side is bucketed and the short one follows. A 100 by 50 picture drawn at 200 by 100
    // gets long side 216, hence 216 by 108. The clamp keeps a very thin picture at least one pixel
    // wide.
    const int longSide = BucketFor(longNative * scale);
    const float s = static_cast<float>(longSide) / longNative;
    const int w = std::clamp(static_cast<int>(std::lround(nativeSize_.x * s)), 1, kMaxRasterSide);
    const int h = std::clamp(static_cast<int>(std::lround(nativeSize_.y * s)), 1, kMaxRasterSide);
    ++g_useClock;
    for (auto& c : cache_)
        if (c.width == w && c.height == h) {
            c.lastUse = g_useClock;
            return c.raster;
        }
    std::shared_ptr<const Raster> raster;
    if (SDL_Surface* kept = RasterDiskCache::Load(svg_, w, h)) {
        raster = std::make_shared<const Raster>(kept, name_);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not it
        // succeeded.
        if (rw) SDL_RWclose(rw);
        ++g_rasterisations;
        if (!surface) {
            Log::Warning("Sprite '" + name_ + "' cannot be rasterised: " + IMG_GetError());
            // Gives up on every size of this sprite, so a bad SVG is not parsed and warned about
            // again at each draw.
            broken_ = true;
            return nullptr;
        }
        raster = std::make_shared<const Raster>(surface, name_);
        if (raster->surface()) RasterDiskCache::Store(svg_, w, h, *raster->surface());
    }
    if (cache_.size() >= kSizesKept) {
        auto oldest = std::min_element(cache_.begin(), cache_.end(),
                                       [](const Cached& a, const Cached& b) { return a.lastUse < b.lastUse; });
        Forget(static_cast<std::size_t>(oldest - cache_.begin()));
    }
    // Must go at the end, where TrimToBudget looks for the picture to spare.
    cache_.push_back(Cached{w, h, g_useClock, raster});
    g_cachedBytes += static_cast<std::size_t>(w) * h * 4;
    if (g_cachedBytes > g_budget) TrimToBudget(this);
    return raster;
}

// Null and "" both clear the field and succeed. A value that is no string or no safe path fails
// and leaves `v` as it was.
bool FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& v, LoadContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return c.Fail("expected a sprite path");
    if (!Resources::IsSafePath(j.get<std::string>()))
        return c.Fail("'" + j.get<std::string>() + "' is not a resource path");
    // A missing picture is content to fix, not a reason to lose the whole template: it warns and draws nothing.
    v = Sprite::Load(j.get<std::string>());
    return true;
}

}  // namespace engine
