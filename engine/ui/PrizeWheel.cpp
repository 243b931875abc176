/*
 * Picks a piece by weighted chance and turns the disc until that piece is under the pointer. Spin
 * decides the result and the final angle before any movement; Update only eases between the stored
 * start and end angles, then reports the piece. The spinning flag guards the whole cycle: Spin
 * refuses while it is set, and Reset clears it without a report.
 */
#include "engine/ui/PrizeWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(engine::ui::PrizeWheel);

namespace engine::ui {
namespace {

// x mod 360 in [0, 360).
float Wrap(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
    // range.
    return w >= 360.0f ? 0.0f : w;
}

}  // namespace

SceneObject& PrizeWheel::Disc() const {
    SceneObject* d = disc.get();
    return d ? *d : gameObject();
}

// An empty wheel counts as one full piece, so nothing divides by zero.
float PrizeWheel::PieceSpan() const { return pieces.empty() ? 360.0f : 360.0f / static_cast<float>(pieces.size()); }

float PrizeWheel::CurrentAngle() const { return Disc().transform().localEulerAngles().z; }

void PrizeWheel::SetAngle(float degrees) {
    Transform& t = Disc().transform();
    Vec3 e = t.localEulerAngles();
    e.z = degrees;
    t.setLocalEulerAngles(e);
}

float PrizeWheel::RestAngleOf(int index) const { return Wrap(static_cast<float>(index) * PieceSpan()); }

int PrizeWheel::PieceUnderPointer() const {
    if (pieces.empty()) return -1;
    const int n = static_cast<int>(pieces.size());
    // Rounds to the nearest centre. With 8 pieces, 350 / 45 rounds to 8, and the modulo brings it
    // back to piece 0.
    const int i = static_cast<int>(std::lround(Wrap(CurrentAngle()) / PieceSpan()));
    return i % n;
}

int PrizeWheel::PickPiece() {
    if (pieces.empty()) return -1;
    double total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PrizeWheelPiece& p = pieces[i];
        p.index = static_cast<int>(i);
        if (p.chance > 0) total += p.chance;
        // Chances 50, 0, 150 give running totals 50, 50, 200, so a draw of 120 falls to piece 2.
        p.weight = total;
    }
    if (total <= 0) {
        Log::Warning("PrizeWheel: no piece has a chance left; every piece is equally likely");
        return Random::Range(0, static_cast<int>(pieces.size()));
    }
    const double r = static_cast<double>(Random::Value()) * total;
    int last = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].chance <= 0) continue;
        last = static_cast<int>(i);
        if (r < pieces[i].weight) return last;
    }
    return last;  // r rounded up to the total: the last piece that has a chance
}

bool PrizeWheel::Spin() {
    if (spinning_) return false;
    if (pieces.empty()) {
        Log::Warning("PrizeWheel on '" + gameObject().name() + "' has no pieces to spin");
        return false;
    }
    target_ = PickPiece();
    // The cap keeps the stop inside the piece. With 8 pieces, a spread of 0.6 allows 0.6 × 22.5 =
    // 13.5 degrees either way.
    const float spread = std::clamp(landingSpread, 0.0f, 0.95f) * PieceSpan() * 0.5f;
    const float rest = RestAngleOf(target_) + Random::Range(-spread, spread);
    from_ = CurrentAngle();
    const float whole = 360.0f * static_cast<float>(std::max(turns, 0));
    // Angles stay unwrapped so that the whole turns are really travelled. Clockwise from 10 to
    // rest at 90 with 5 turns gives 10 - 1800 - 280 = -2070, which wraps to 90.
    to_ = clockwise ? from_ - whole - Wrap(from_ - rest) : from_ + whole + Wrap(rest - from_);
    elapsed_ = 0;
    spinning_ = true;
    // The turn is fully set up by now, so a callback may call Reset, while a nested Spin is
    // refused.
    if (onSpinStart) {
        auto start = onSpinStart;  // the callback may replace itself
        start();
    }
    return true;
}

void PrizeWheel::Reset() {
    spinning_ = false;
    elapsed_ = 0;
}

void PrizeWheel::Update() {
    if (!spinning_) return;
    elapsed_ += Time::deltaTime();
    // A duration of 0 or less finishes on the first update.
    const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    if (t < 1.0f) {
        SetAngle(from_ + (to_ - from_) * EvaluateEase(ease, t));
        return;
    }
    SetAngle(Wrap(to_));
    // Cleared before the callback, so the callback can start the next spin.
    spinning_ = false;
    if (target_ < 0 || target_ >= static_cast<int>(pieces.size())) return;  // pieces changed under the turn
    // Copied so that the callback may change the pieces while still reading its argument.
    const PrizeWheelPiece chosen = pieces[static_cast<std::size_t>(target_)];
    if (onSpinEnd) {
        auto end = onSpinEnd;
        end(chosen);
    }
}

}  // namespace engine::ui
