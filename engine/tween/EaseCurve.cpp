/*
 * Evaluates a curve through keyframes and converts it to and from JSON. SetKeys admits only
 * increasing times, which lets Evaluate search by halving and divide by a segment's length.
 * EvaluateNormalized maps a tween's 0..1 onto the key times and leaves the rest to Evaluate.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Equal times fail too, and the negated test also rejects a NaN among several keys. No key or a
// single one passes.
bool Increasing(const std::vector<CurveKey>& keys) {
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) return false;
    return true;
}

}  // namespace

EaseCurve::EaseCurve(std::vector<CurveKey> keys) {
    if (!SetKeys(std::move(keys))) Log::Error("An ease curve's key times must increase; the curve is left linear");
}

bool EaseCurve::SetKeys(std::vector<CurveKey> keys) {
    if (!Increasing(keys)) return false;
    keys_ = std::move(keys);
    return true;
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty()) return time;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment whose end is the first key after `time`.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    // For a time strictly between the first and last keys, the search result has a key before it,
    // so both ends of the segment exist.
    const CurveKey& a = *(it - 1);
    const CurveKey& b = *it;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time: scaled by the segment's length.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // With keys [0, 0, 0, 2] and [1, 1, 0, 0] at time 0.5, the weights are 0.5, 0.125, 0.5 and
    // -0.125, giving 0.125 * 2 + 0.5 = 0.75.
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

float EaseCurve::EvaluateNormalized(float t) const {
    if (keys_.empty()) return t;
    const float start = keys_.front().time, span = keys_.back().time - start;
    // Keys from time 2 to 6 turn t = 0.25 into time 3. With one key the span is 0 and its value is
    // returned.
    return Evaluate(start + span * t);
}

bool FieldCodec<EaseCurve>::Read(const Json& j, EaseCurve& v, LoadContext& c) {
    if (j.is_null()) {
        v = EaseCurve{};
        return true;
    }
    if (!j.is_array()) return c.Fail("expected a list of keys [time, value, inTangent, outTangent]");
    std::vector<CurveKey> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(c, i);
        const Json& k = j[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return c.Fail("a key is [time, value] or [time, value, inTangent, outTangent]");
        // A key of two numbers keeps these zeros as flat tangents.
        float f[4] = {0, 0, 0, 0};
        for (std::size_t n = 0; n < k.size(); ++n) {
            if (!k[n].is_number()) return c.Fail("a key holds numbers only");
            f[n] = k[n].get<float>();
            // Tested after the narrowing to float, so 1e39 is refused as well.
            if (!std::isfinite(f[n])) return c.Fail("a key holds finite numbers only");
        }
        if (!keys.empty() && !(f[0] > keys.back().time)) return c.Fail("key times must increase");
        keys.push_back(CurveKey{f[0], f[1], f[2], f[3]});
    }
    // Assigned only once all keys have passed, so a failed read leaves `v` as it was.
    v = EaseCurve(std::move(keys));
    return true;
}

Json FieldCodec<EaseCurve>::Write(const EaseCurve& v) {
    Json out = Json::array();
    // Tangents are written even when zero; an empty curve becomes [] and reads back as empty.
    for (const CurveKey& k : v.keys()) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return out;
}

}  // namespace engine
