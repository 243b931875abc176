#pragma once
// An ease drawn as a curve of keyframes with tangents (cubic Hermite between
// neighbouring keys), as artists draw animation curves. In a template:
//
//   "curve": [[0, 0, 0, 2], [1, 1, 0, 0]]      // [time, value, inTangent, outTangent] per key
//   "curve": [[0, 0], [0.5, 0.8], [1, 1]]      // [time, value]: flat tangents
//
// Times must increase. As an ease, a tween's normalised time 0..1 is spread
// over the curve from its first key's time to its last key's.
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    constexpr bool operator==(const CurveKey&) const = default;
};

class EaseCurve {
public:
    EaseCurve() = default;
    // Keys in increasing time; out-of-order keys log an error and leave the curve empty (linear).
    explicit EaseCurve(std::vector<CurveKey> keys);

    bool empty() const { return keys_.empty(); }
    const std::vector<CurveKey>& keys() const { return keys_; }
    // Keys must come in increasing time; false (and nothing changed) otherwise.
    bool SetKeys(std::vector<CurveKey> keys);

    // The curve's value at `time`; before the first key the first value, after the last the last.
    float Evaluate(float time) const;
    // The curve as an ease: normalised time 0..1 over the keys' time span. An empty curve is linear.
    float EvaluateNormalized(float t) const;

    bool operator==(const EaseCurve&) const = default;

private:
    std::vector<CurveKey> keys_;
};

template <>
struct FieldCodec<EaseCurve> {
    static bool Read(const Json& j, EaseCurve& v, LoadContext& c);
    static Json Write(const EaseCurve& v);
};

}  // namespace engine
