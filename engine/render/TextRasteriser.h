#pragma once
// Text to pictures through SDL2_ttf, with a cache: the world's text renderer
// and the interface's text labels both draw through it.
//
// Fonts are named without extension: "DejaVuSans", "DejaVuSans-Bold" (Debian's
// fonts-dejavu-core, the default), or any "Fonts/NAME.ttf" among the resources,
// which is searched first. Text is rendered white; drawing tints it.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    std::string font = "DejaVuSans";
    int pixelSize = 32;                               // the font's size in pixels
    TextAlignment alignment = TextAlignment::Center;  // of the lines of a text with several
};

class TextRasteriser {
public:
    static TextRasteriser& Get();
    ~TextRasteriser();

    // The picture of `text` (lines split at '\n'); null for an empty text or a font that cannot load.
    std::shared_ptr<const Raster> Rasterise(const std::string& text, const TextStyle& style);
    // Size in pixels of the text's picture, without making it.
    Vec2 Measure(const std::string& text, const TextStyle& style);
    // Texts rendered since the start of the process (a cache hit renders nothing).
    std::uint64_t rasterisations() const { return rasterisations_; }
    void Clear();

    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

private:
    TextRasteriser() = default;
    TTF_Font* Font(const std::string& name, int pixelSize);

    bool initTried_ = false, initOk_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, bool> warnedFonts_;
    using Key = std::tuple<std::string, int, int, std::string>;
    struct Entry {
        std::shared_ptr<const Raster> raster;
        std::list<Key>::iterator lru;
    };
    std::map<Key, Entry> cache_;
    std::list<Key> lru_;  // most recent first
    std::uint64_t rasterisations_ = 0;
    static constexpr std::size_t kMaxCached = 512;
};

}  // namespace engine
