/*
 * Turns text into white pictures and keeps recent ones for reuse. Rasterise looks in the picture
 * cache first and asks Font for a typeface only on a miss, while Measure computes a size from the
 * same fonts without drawing. Font starts SDL_ttf on first use and remembers its result per name
 * and size. The cache map and the recency list describe the same texts and must change together.
 */
#include "engine/render/TextRasteriser.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
constexpr int kMaxPixelSize = 512;
}

TextRasteriser& TextRasteriser::Get() {
    static TextRasteriser t;
    return t;
}

TextRasteriser::~TextRasteriser() { Clear(); }

void TextRasteriser::Clear() {
    // Each cache entry holds an iterator into `lru_`, so neither container may be emptied without
    // the other.
    cache_.clear();
    lru_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* TextRasteriser::Font(const std::string& name, int pixelSize) {
    if (!initTried_) {
        // Set before the attempt, so a failed start is logged once and later calls return null
        // without trying again.
        initTried_ = true;
        initOk_ = TTF_WasInit() || TTF_Init() == 0;
        if (!initOk_) Log::Error(std::string("Text cannot be drawn: SDL_ttf does not start: ") + TTF_GetError());
    }
    if (!initOk_) return nullptr;
    const auto key = std::make_pair(name, pixelSize);
    // The stored pointer may be null: a font that failed before is not searched for on disk again.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::filesystem::path file;
    if (Resources::IsSafePath("Fonts/" + name)) {
        if (auto found = Resources::Resolve("Fonts/" + name, {".ttf", ".otf"}))
            file = *found;
        else if (std::filesystem::path sys = std::filesystem::path(kSystemFontDir) / (name + ".ttf");
                 std::filesystem::is_regular_file(sys))
            file = sys;
    }
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        // Warned by name, not by size: a missing font asked for at 20 and 30 pixels gives one
        // line.
        if (!warnedFonts_[name]) Log::Warning("Font '" + name + "' not found; using " + kDefaultFont);
        warnedFonts_[name] = true;
        // The name test ends the recursion when the default font itself cannot be opened.
        if (name != kDefaultFont) font = Font(kDefaultFont, pixelSize);
    }
    fonts_[key] = font;
    return font;
}

std::shared_ptr<const Raster> TextRasteriser::Rasterise(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const int px = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    // The clamped size goes into the key, so requests for 600 and 512 pixels share one picture.
    Key key{style.font, px, static_cast<int>(style.alignment), text};
    if (auto it = cache_.find(key); it != cache_.end()) {
        // Splicing moves the node to the front without invalidating the iterator kept in the
        // entry.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.raster;
    }
    TTF_Font* font = Font(style.font, px);
    if (!font) return nullptr;
    // Alignment is state of the font object, which texts of the same name and size share, so it is
    // set before each render.
    TTF_SetFontWrappedAlign(font, style.alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                            : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ++rasterisations_;
    if (!s) {
        Log::Warning("Text '" + text.substr(0, 40) + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    auto raster = std::make_shared<const Raster>(s, "text:" + text);
    // The list node must exist before the entry that stores its iterator.
    lru_.push_front(key);
    cache_[key] = Entry{raster, lru_.begin()};
    while (cache_.size() > kMaxCached) {
        // The map entry goes first, because its key is read from the list's last node. Callers
        // still holding the picture keep it alive through their shared pointer.
        cache_.erase(lru_.back());
        lru_.pop_back();
    }
    return raster;
}

Vec2 TextRasteriser::Measure(const std::string& text, const TextStyle& style) {
    if (text.empty()) return {0, 0};
    const int px = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    TTF_Font* font = Font(style.font, px);
    if (!font) return {0, 0};
    int lines = 0, widest = 0;
    std::size_t start = 0;
    // `<=` counts the empty line after a final newline: "ab\n" measures as two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        int w = 0, h = 0;
        const std::string line = text.substr(start, end - start);
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    // The last line adds its full height, the earlier ones the line distance: with a skip of 38
    // and a height of 37, three lines give 38 * 2 + 37 = 113.
    const int height = lines == 1 ? TTF_FontHeight(font) : TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace engine
