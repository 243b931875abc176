#pragma once
// Small types shared by the interface canvas: rectangles, the enums of its
// controls, and the three seams through which it meets the rest of the engine
// (pointer state, text measuring, sprite sizes).
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine::ui {

// An axis-aligned rectangle: x, y is the lower-left corner (y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const { return o.x <= xMax() && o.xMax() >= x && o.y <= yMax() && o.yMax() >= y; }
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins, by method:
//   Horizontal: 0 left, 1 right.         Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge whose middle it turns about).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts, turning about the centre).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// ------------------------------------------------------------ the pointer

// The primary pointer as the interface sees it in one frame.
struct PointerState {
    Vec2 position;         // screen pixels, origin bottom left
    bool present = false;  // a pointer exists (a mouse, or a finger on the screen)
    bool down = false;     // went down this frame
    bool held = false;     // is down now
    bool up = false;       // went up this frame
    Vec2 scroll;           // the wheel's notches this frame (y > 0 away from the user, x > 0 right)
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual PointerState State() const = 0;
};

// ------------------------------------------------------------ text and sprites

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of `text` (UTF-8) at `fontSize`, in the same units as the size.
    virtual float Width(std::string_view text, float fontSize, const std::string& font) const = 0;
    // Distance between two baselines at `fontSize`.
    virtual float LineHeight(float fontSize, const std::string& font) const = 0;
};

// Every character half a font size wide; lines 1.2 font sizes apart. Good
// enough for headless layout and for tests that count lines.
class MonospaceTextMeasurer : public TextMeasurer {
public:
    float Width(std::string_view text, float fontSize, const std::string&) const override {
        std::size_t chars = 0;
        for (unsigned char c : text) chars += (c & 0xC0) != 0x80;  // count code points, not bytes
        return static_cast<float>(chars) * fontSize * 0.5f;
    }
    float LineHeight(float fontSize, const std::string&) const override { return fontSize * 1.2f; }
};

class SpriteSizeProvider {
public:
    virtual ~SpriteSizeProvider() = default;
    // The sprite's own size in pixels, or nothing when it cannot be read.
    virtual std::optional<Vec2> NativeSize(const std::string& sprite) const = 0;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
    static constexpr std::pair<engine::ui::ImageType, const char*> values[] = {
        {engine::ui::ImageType::Simple, "Simple"}, {engine::ui::ImageType::Filled, "Filled"}};
};
template <>
struct engine::EnumNames<engine::ui::FillMethod> {
    static constexpr std::pair<engine::ui::FillMethod, const char*> values[] = {
        {engine::ui::FillMethod::Horizontal, "Horizontal"},
        {engine::ui::FillMethod::Vertical, "Vertical"},
        {engine::ui::FillMethod::Radial90, "Radial90"},
        {engine::ui::FillMethod::Radial180, "Radial180"},
        {engine::ui::FillMethod::Radial360, "Radial360"}};
};
template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
    using A = engine::ui::TextAnchor;
    static constexpr std::pair<A, const char*> values[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"}};
};
template <>
struct engine::EnumNames<engine::ui::HorizontalWrapMode> {
    static constexpr std::pair<engine::ui::HorizontalWrapMode, const char*> values[] = {
        {engine::ui::HorizontalWrapMode::Wrap, "Wrap"}, {engine::ui::HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct engine::EnumNames<engine::ui::VerticalWrapMode> {
    static constexpr std::pair<engine::ui::VerticalWrapMode, const char*> values[] = {
        {engine::ui::VerticalWrapMode::Truncate, "Truncate"}, {engine::ui::VerticalWrapMode::Overflow, "Overflow"}};
};
