/*
 * Reads a skeleton's JSON text into a SkeletonData and keeps loaded skeletons in a cache shared by
 * the whole process. Load looks in the cache, then resolves and reads the file and hands its text
 * to Parse, which runs one Parser over the JSON tree. The parser turns names into indices as it
 * goes, so bones must be read before slots, and slots before skins and animations. The first
 * mistake stops it: the helpers return false up the chain, the LoadContext holds the message, and
 * the half-filled data is dropped.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// An index outside the skin's list gives null, the same answer as an unknown name. The pointer
// leads into the skin's own map, so it holds only as long as the skin does.
const AttachmentData* SkinData::Find(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    const auto& m = slots[static_cast<std::size_t>(slot)];
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : &it->second;
}

// Returns the index of the first match, or -1. The parser also calls this while still filling the
// list, and relies on seeing just the bones read so far: that is how it spots a repeated name or a
// parent listed too late.
int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

// The format is strict like templates: an unknown key is a mistake to report,
// not something to skip.
bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, LoadContext& ctx) {
    if (!obj.is_object()) return ctx.Fail("expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            LoadContext::Scope s(ctx, it.key());
            return ctx.Fail("unknown key '" + it.key() + "'");
        }
    }
    return true;
}

// A missing key is a success that leaves `out` as it was, so callers put the default there first.
bool ReadNumber(const Json& obj, const char* key, float& out, LoadContext& ctx) {
    if (!obj.contains(key)) return true;
    LoadContext::Scope s(ctx, key);
    const Json& v = obj[key];
    if (!v.is_number()) return ctx.Fail("expected a number");
    out = v.get<float>();
    // Checked after the conversion to float, since a value such as 1e300 is finite in the JSON but
    // not as a float.
    if (!std::isfinite(out)) return ctx.Fail("expected a finite number");
    return true;
}

// An optional text may be missing, which leaves `out` alone, or null, which empties it. A required
// one must be present, a string and not empty, so null fails there.
bool ReadText(const Json& obj, const char* key, std::string& out, LoadContext& ctx, bool required = false) {
    if (!obj.contains(key)) return required ? ctx.Fail(std::string("missing '") + key + "'") : true;
    LoadContext::Scope s(ctx, key);
    const Json& v = obj[key];
    if (v.is_null() && !required) {
        out.clear();
        return true;
    }
    if (!v.is_string()) return ctx.Fail("expected a text");
    out = v.get<std::string>();
    if (required && out.empty()) return ctx.Fail("must not be empty");
    return true;
}

bool ReadCurve(const Json& key, CurveType& out, LoadContext& ctx) {
    if (!key.contains("curve")) return true;
    LoadContext::Scope s(ctx, "curve");
    const Json& v = key["curve"];
    if (v == "linear")
        out = CurveType::Linear;
    else if (v == "stepped")
        out = CurveType::Stepped;
    else
        return ctx.Fail("expected \"linear\" or \"stepped\"");
    return true;
}

// Keys must come in time order: sampling relies on it.
template <typename Key, typename ReadValue>
bool ReadKeys(const Json& list, std::vector<Key>& out, float& duration, LoadContext& ctx, ReadValue readValue) {
    // `duration` is a running maximum shared by the timelines of an animation: one ending at 0.5
    // and another at 1.2 leave 1.2. `readValue` fills in the rest of each key and also has to
    // reject unknown names, as only "time" is looked at here.
    if (!list.is_array()) return ctx.Fail("expected a list of keys");
    for (std::size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope s(ctx, i);
        const Json& k = list[i];
        if (!k.is_object()) return ctx.Fail("expected an object");
        Key key;
        if (!k.contains("time")) return ctx.Fail("missing 'time'");
        if (!ReadNumber(k, "time", key.time, ctx)) return false;
        if (key.time < 0) return ctx.Fail("a key's time must not be negative");
        // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.4 is refused.
        if (!out.empty() && key.time < out.back().time) return ctx.Fail("keys must be in time order");
        if (!readValue(k, key)) return false;
        out.push_back(std::move(key));
        duration = std::max(duration, out.back().time);
    }
    return true;
}

// Fills one empty SkeletonData from a JSON tree. It holds references to the data and the context,
// so both must outlive it. Entries are appended and name checks look at what is already there, so
// one parser serves one run.
class Parser {
public:
    Parser(SkeletonData& d, LoadContext& c) : data(d), ctx(c) {}

    bool Run(const Json& root) {
        if (!CheckKeys(root, {"scale", "bones", "slots", "skins", "animations"}, ctx)) return false;
        // The scale has to be known before the first bone, because lengths are multiplied as they
        // are read, not in a later pass.
        if (!ReadNumber(root, "scale", scale, ctx)) return false;
        if (!root.contains("bones")) return ctx.Fail("missing 'bones'");
        if (!Bones(root["bones"])) return false;
        if (root.contains("slots") && !Slots(root["slots"])) return false;
        if (root.contains("skins") && !Skins(root["skins"])) return false;
        if (root.contains("animations") && !Animations(root["animations"])) return false;
        return true;
    }

private:
    bool Bones(const Json& list) {
        LoadContext::Scope s(ctx, "bones");
        if (!list.is_array() || list.empty()) return ctx.Fail("expected a list of at least one bone");
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope si(ctx, i);
            const Json& b = list[i];
            if (!CheckKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}, ctx))
                return false;
            BoneData bone;
            if (!ReadText(b, "name", bone.name, ctx, true)) return false;
            if (data.FindBone(bone.name) >= 0) return ctx.Fail("a second bone named '" + bone.name + "'");
            std::string parent;
            if (!ReadText(b, "parent", parent, ctx)) return false;
            // A parent must already be in the list, so its index is lower than the child's: bone 3
            // can hang from 0, 1 or 2. This rules out cycles and lets one forward pass over the
            // bones meet each parent before its children.
            if (!parent.empty()) {
                bone.parent = data.FindBone(parent);
                if (bone.parent < 0) {
                    LoadContext::Scope sp(ctx, "parent");
                    return ctx.Fail("no bone named '" + parent + "' before this one");
                }
            }
            if (!ReadNumber(b, "x", bone.x, ctx) || !ReadNumber(b, "y", bone.y, ctx) ||
                !ReadNumber(b, "rotation", bone.rotation, ctx) || !ReadNumber(b, "scaleX", bone.scaleX, ctx) ||
                !ReadNumber(b, "scaleY", bone.scaleY, ctx) || !ReadNumber(b, "length", bone.length, ctx))
                return false;
            // Only positions and lengths take the file's scale; rotation and the scale factors are
            // not lengths. With a scale of 0.01 an x of 250 becomes 2.5.
            bone.x *= scale;
            bone.y *= scale;
            bone.length *= scale;
            data.bones.push_back(std::move(bone));
        }
        return true;
    }

    bool Slots(const Json& list) {
        LoadContext::Scope s(ctx, "slots");
        if (!list.is_array()) return ctx.Fail("expected a list of slots");
        std::vector<std::pair<float, int>> order;
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope si(ctx, i);
            const Json& j = list[i];
            if (!CheckKeys(j, {"name", "bone", "attachment", "color", "order"}, ctx)) return false;
            SlotData slot;
            if (!ReadText(j, "name", slot.name, ctx, true)) return false;
            if (data.FindSlot(slot.name) >= 0) return ctx.Fail("a second slot named '" + slot.name + "'");
            std::string bone;
            if (!ReadText(j, "bone", bone, ctx, true)) return false;
            slot.bone = data.FindBone(bone);
            if (slot.bone < 0) {
                LoadContext::Scope sb(ctx, "bone");
                return ctx.Fail("no bone named '" + bone + "'");
            }
            // The attachment stays a name here, as the skins that hold it are read later.
            if (!ReadText(j, "attachment", slot.attachment, ctx)) return false;
            if (j.contains("color")) {
                LoadContext::Scope sc(ctx, "color");
                if (!FieldCodec<Color>::Read(j["color"], slot.color, ctx)) return false;
            }
            // Draw order: by "order", then by place in the list.
            float o = static_cast<float>(i);
            if (!ReadNumber(j, "order", o, ctx)) return false;
            order.emplace_back(o, static_cast<int>(i));
            data.slots.push_back(std::move(slot));
        }
        // Slots without an "order" use their place as the value: three slots whose second has
        // order -1 give 0, -1, 2 and are drawn as 1, 0, 2. The stable sort keeps equal orders in
        // list order. Only drawOrder is sorted; moving the slots themselves would break the
        // indices that skins and timelines store.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [o, index] : order) data.drawOrder.push_back(index);
        return true;
    }

    bool Skins(const Json& skins) {
        LoadContext::Scope s(ctx, "skins");
        if (!skins.is_object()) return ctx.Fail("expected an object of skins by name");
        for (auto it = skins.begin(); it != skins.end(); ++it) {
            LoadContext::Scope sk(ctx, it.key());
            if (!it.value().is_object()) return ctx.Fail("expected an object of slots by name");
            SkinData skin;
            skin.name = it.key();
            // One entry per slot, at the slot's own index, so slots the skin does not mention get
            // an empty map.
            skin.slots.resize(data.slots.size());
            for (auto sl = it.value().begin(); sl != it.value().end(); ++sl) {
                LoadContext::Scope ss(ctx, sl.key());
                const int slot = data.FindSlot(sl.key());
                if (slot < 0) return ctx.Fail("no slot named '" + sl.key() + "'");
                if (!sl.value().is_object()) return ctx.Fail("expected an object of attachments by name");
                for (auto at = sl.value().begin(); at != sl.value().end(); ++at) {
                    LoadContext::Scope sa(ctx, at.key());
                    AttachmentData a;
                    a.name = at.key();
                    if (!Attachment(at.value(), a)) return false;
                    skin.slots[static_cast<std::size_t>(slot)].emplace(a.name, std::move(a));
                }
            }
            data.skins.push_back(std::move(skin));
        }
        return true;
    }

    bool Attachment(const Json& j, AttachmentData& a) {
        if (!CheckKeys(j, {"sprite", "x", "y", "rotation", "scale", "scaleX", "scaleY", "width", "height"}, ctx))
            return false;
        if (!ReadText(j, "sprite", a.sprite, ctx, true)) return false;
        {
            LoadContext::Scope s(ctx, "sprite");
            if (!Resources::IsSafePath(a.sprite)) return ctx.Fail("'" + a.sprite + "' is not a resource path");
        }
        float uniform = 1;
        if (!ReadNumber(j, "x", a.x, ctx) || !ReadNumber(j, "y", a.y, ctx) ||
            !ReadNumber(j, "rotation", a.rotation, ctx) || !ReadNumber(j, "scale", uniform, ctx))
            return false;
        // The uniform scale goes to both axes first, then an axis given by itself replaces it:
        // scale 2 with scaleX 3 ends as 3 and 2.
        a.scaleX = a.scaleY = uniform;
        if (!ReadNumber(j, "scaleX", a.scaleX, ctx) || !ReadNumber(j, "scaleY", a.scaleY, ctx) ||
            !ReadNumber(j, "width", a.width, ctx) || !ReadNumber(j, "height", a.height, ctx))
            return false;
        if (a.width < 0 || a.height < 0) return ctx.Fail("an attachment's size must not be negative");
        a.x *= scale;
        a.y *= scale;
        a.width *= scale;
        a.height *= scale;
        // A sprite that is not there draws nothing; worth a warning, not a failed load.
        if (!Resources::Resolve(a.sprite, {"", ".svg", ".png"}))
            Log::Warning(ctx.file() + ": " + ctx.PathString() + ": no sprite '" + a.sprite + "' among the resources");
        return true;
    }

    bool Animations(const Json& anims) {
        LoadContext::Scope s(ctx, "animations");
        if (!anims.is_object()) return ctx.Fail("expected an object of animations by name");
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            LoadContext::Scope sa(ctx, it.key());
            const Json& j = it.value();
            if (!CheckKeys(j, {"duration", "bones", "slots"}, ctx)) return false;
            AnimationData anim;
            anim.name = it.key();
            // Collects the latest key time over the bone and slot timelines, and becomes the
            // duration unless the file gives one. A given duration wins whether longer or shorter:
            // with the last key at 1.2, a "duration" of 1 gives 1.
            float lastKey = 0;
            if (j.contains("bones") && !BoneTimelines(j["bones"], anim, lastKey)) return false;
            if (j.contains("slots") && !SlotTimelines(j["slots"], anim, lastKey)) return false;
            anim.duration = lastKey;
            if (!ReadNumber(j, "duration", anim.duration, ctx)) return false;
            if (anim.duration < 0) {
                LoadContext::Scope sd(ctx, "duration");
                return ctx.Fail("must not be negative");
            }
            data.animations.push_back(std::move(anim));
        }
        return true;
    }

    bool BoneTimelines(const Json& bones, AnimationData& anim, float& lastKey) {
        LoadContext::Scope s(ctx, "bones");
        if (!bones.is_object()) return ctx.Fail("expected an object of bones by name");
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            LoadContext::Scope sb(ctx, it.key());
            BoneTimeline t;
            t.bone = data.FindBone(it.key());
            if (t.bone < 0) return ctx.Fail("no bone named '" + it.key() + "'");
            const Json& j = it.value();
            if (!CheckKeys(j, {"translate", "rotate", "scale"}, ctx)) return false;
            // Makes the reader for two-axis keys. An axis left out takes the neutral value, 0 for
            // translate and 1 for scale, and the factor converts lengths: in a file of scale 0.01,
            // a translate key with x 50 gives (0.5, 0), while a scale key with x 2 gives (2, 1).
            // The returned lambda copies both arguments, as they are gone once this call returns.
            auto readXY = [&](float defaultValue, float factor) {
                return [this, defaultValue, factor](const Json& k, Vec2Key& key) {
                    key.value = {defaultValue, defaultValue};
                    if (!CheckKeys(k, {"time", "x", "y", "curve"}, ctx) || !ReadNumber(k, "x", key.value.x, ctx) ||
                        !ReadNumber(k, "y", key.value.y, ctx) || !ReadCurve(k, key.curve, ctx))
                        return false;
                    key.value = key.value * factor;
                    return true;
                };
            };
            if (j.contains("translate")) {
                LoadContext::Scope sk(ctx, "translate");
                if (!ReadKeys(j["translate"], t.translate, lastKey, ctx, readXY(0, scale))) return false;
            }
            if (j.contains("scale")) {
                LoadContext::Scope sk(ctx, "scale");
                if (!ReadKeys(j["scale"], t.scale, lastKey, ctx, readXY(1, 1))) return false;
            }
            if (j.contains("rotate")) {
                LoadContext::Scope sk(ctx, "rotate");
                auto readAngle = [this](const Json& k, FloatKey& key) {
                    return CheckKeys(k, {"time", "angle", "curve"}, ctx) && ReadNumber(k, "angle", key.value, ctx) &&
                           ReadCurve(k, key.curve, ctx);
                };
                if (!ReadKeys(j["rotate"], t.rotate, lastKey, ctx, readAngle)) return false;
            }
            anim.bones.push_back(std::move(t));
        }
        return true;
    }

    bool SlotTimelines(const Json& slots, AnimationData& anim, float& lastKey) {
        LoadContext::Scope s(ctx, "slots");
        if (!slots.is_object()) return ctx.Fail("expected an object of slots by name");
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            LoadContext::Scope ss(ctx, it.key());
            SlotTimeline t;
            t.slot = data.FindSlot(it.key());
            if (t.slot < 0) return ctx.Fail("no slot named '" + it.key() + "'");
            const Json& j = it.value();
            if (!CheckKeys(j, {"attachment", "color"}, ctx)) return false;
            if (j.contains("attachment")) {
                LoadContext::Scope sk(ctx, "attachment");
                // The name must be written out even to show nothing: null is read as an empty
                // name, whereas a forgotten key is an error. "curve" is refused as unknown, as
                // there is nothing to blend between two names. Names are not matched against the
                // skins here.
                auto readName = [this](const Json& k, AttachmentKey& key) {
                    if (!CheckKeys(k, {"time", "name"}, ctx)) return false;
                    if (!k.contains("name")) return ctx.Fail("missing 'name' (null for none)");
                    return ReadText(k, "name", key.name, ctx);
                };
                if (!ReadKeys(j["attachment"], t.attachment, lastKey, ctx, readName)) return false;
            }
            if (j.contains("color")) {
                LoadContext::Scope sk(ctx, "color");
                auto readColor = [this](const Json& k, ColorKey& key) {
                    if (!CheckKeys(k, {"time", "color", "curve"}, ctx)) return false;
                    if (!k.contains("color")) return ctx.Fail("missing 'color'");
                    {
                        LoadContext::Scope sc(ctx, "color");
                        if (!FieldCodec<Color>::Read(k["color"], key.value, ctx)) return false;
                    }
                    return ReadCurve(k, key.curve, ctx);
                };
                if (!ReadKeys(j["color"], t.color, lastKey, ctx, readColor)) return false;
            }
            anim.slots.push_back(std::move(t));
        }
        return true;
    }

    SkeletonData& data;
    LoadContext& ctx;
    float scale = 1;
};

// Loaded skeletons by the path they were asked for; a null value means that the load failed. The
// mutex guards the map alone and is not held while a file is read or parsed.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> loaded;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

// Gives null on failure, with the reason in `error` if the caller passed one; the cache is not
// touched. Missing sprites are only logged, so they do not show up in `error`.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& file, std::string* error) {
    LoadContext ctx(file);
    // The depth is tested on the raw text, before the parser builds a tree from it.
    if (!JsonNestedWithin(std::string(text), kMaxTemplateDepth, true)) {
        if (error) *error = file + ": " + NestedTooDeep(kMaxTemplateDepth);
        return nullptr;
    }
    // The last two arguments turn exceptions off and let the file contain comments. Broken text
    // therefore comes back as a discarded value, which must be tested before the tree is used.
    const Json root = Json::parse(text, nullptr, false, true);
    if (root.is_discarded()) {
        if (error) *error = file + ": not valid JSON";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->path = file;
    Parser parser(*data, ctx);
    if (!parser.Run(root)) {
        if (error) *error = ctx.error();
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path) {
    Cache& cache = TheCache();
    {
        // The lock covers the lookup alone, so a slow load does not hold up other threads. A
        // stored null is returned just like a skeleton.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.loaded.find(path); it != cache.loaded.end()) return it->second;
    }
    std::shared_ptr<const SkeletonData> result;
    const auto file = Resources::Resolve(path, {".json", ""});
    if (!file) {
        Log::Error("Skeleton '" + path + "' not found among the resources");
    } else if (auto text = Resources::ReadText(*file); !text) {
        Log::Error("Skeleton '" + path + "': cannot read " + file->string());
    } else {
        std::string error;
        // The name for error messages shows the real extension: "Skeletons/AngerGift" found as a
        // .json file is reported as "Skeletons/AngerGift.json".
        const std::string name = path + (file->extension() == ".json" && !path.ends_with(".json") ? ".json" : "");
        auto parsed = SkeletonData::Parse(*text, name, &error);
        if (!parsed) {
            Log::Error("Skeleton not loaded: " + error);
        } else {
            // Parse stored the name meant for messages; the path the caller asked for replaces it
            // here, before the pointer to const makes the data read-only.
            parsed->path = path;
            result = std::move(parsed);
        }
    }
    std::lock_guard lock(cache.mutex);
    // A failure is remembered too, so a broken file is reported once, not every frame.
    cache.loaded.emplace(path, result);
    return result;
}

// Skeletons still held elsewhere stay alive through their shared pointers. The next Load of a path
// reads the file again, even one that had failed.
void SkeletonData::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().loaded.clear();
}

}  // namespace engine
