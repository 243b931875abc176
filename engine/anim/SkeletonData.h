#pragma once
// A skeleton as authored: bones, slots, skins of sprite attachments and
// animations, read from our own JSON format (docs/engine.md, "Skeletons"). One loaded
// file is shared, read-only, by every player that shows it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always before this one; -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // the setup attachment's name; empty: nothing
    Color color;
};

// A sprite placed in a bone's space, centred on (x, y).
struct AttachmentData {
    std::string name;
    std::string sprite;  // resource path of an SVG or PNG
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 1, height = 1;
};

struct SkinData {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::unordered_map<std::string, AttachmentData>> slots;
    const AttachmentData* Find(int slot, std::string_view name) const;
};

enum class CurveType { Linear, Stepped };

// A key's curve shapes the way to the next key.
struct FloatKey {
    float time = 0;
    float value = 0;
    CurveType curve = CurveType::Linear;
};
struct Vec2Key {
    float time = 0;
    Vec2 value;
    CurveType curve = CurveType::Linear;
};
struct ColorKey {
    float time = 0;
    Color value;
    CurveType curve = CurveType::Linear;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: the slot shows nothing
};

// Translate keys add to the bone's setup position, rotate keys to its setup
// rotation; scale keys multiply its setup scale.
struct BoneTimeline {
    int bone = 0;
    std::vector<Vec2Key> translate;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

class SkeletonData {
public:
    std::string path;  // the resource path it was loaded from (for log lines)
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<int> drawOrder;  // slot indices, back to front
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const SkinData* defaultSkin() const { return FindSkin("default"); }
    const AnimationData* FindAnimation(std::string_view name) const;

    // Reads the JSON text of a skeleton; `file` names it in errors. On failure
    // returns null and `error` says where and what ("file: /bones/2/parent: ...").
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& file, std::string* error);
    // Loaded by resource path ("Skeletons/Hero"), cached. A missing or malformed
    // file logs an error (once) and gives null.
    static std::shared_ptr<const SkeletonData> Load(const std::string& path);
    static void ClearCache();
};

}  // namespace engine
