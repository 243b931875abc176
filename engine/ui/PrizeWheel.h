#pragma once
// A prize wheel: pieces round a disc, each with relative odds. Asked to spin,
// it picks a piece through the engine's random source in proportion to the
// pieces' chances, turns the disc several times with an ease-out and comes to
// rest with that piece under the pointer, then reports it.
//
//   { "type": "PrizeWheel", "disc": { "ref": "Wheel/Disc" }, "duration": 5, "turns": 5,
//     "pieces": [ { "chance": 100, "content": { "ref": "Wheel/Disc/Coins" } }, ... ] }
//
// Piece i sits centred at i × 360 / n degrees clockwise from the pointer, so a
// wheel picture with piece 0 at the top and the rest clockwise matches when the
// pointer is at the top. The disc is any object (an Image on the canvas, with
// the pieces' icons as its children so they turn with it); its z rotation is
// what the wheel drives.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Ease.h"

namespace engine::ui {

struct PrizeWheelPiece {
    int index = 0;       // position on the wheel, set by the wheel
    double weight = 0;   // running total of the chances up to and including this piece, set at each pick
    float chance = 100;  // relative odds; 0 (or less) is never picked while another piece has a chance
    Ref<SceneObject> content;  // what the piece shows (the game keeps its prize there)

    static void Describe(TypeInfo<PrizeWheelPiece>& t) {
        t.Field("chance", &PrizeWheelPiece::chance).Field("content", &PrizeWheelPiece::content);
    }
};

class PrizeWheel : public Component {
public:
    Ref<SceneObject> disc;  // the turning part; none: this object
    std::vector<PrizeWheelPiece> pieces;
    float duration = 5;  // seconds from the start to rest
    int turns = 5;       // whole turns before the last part of a turn
    bool clockwise = true;
    Ease ease = Ease::OutQuart;
    // How far from a piece's centre the wheel may stop, as a share of half the piece (0: dead centre).
    float landingSpread = 0.6f;

    std::function<void()> onSpinStart;
    std::function<void(const PrizeWheelPiece&)> onSpinEnd;

    void SetOnSpinStart(std::function<void()> callback) { onSpinStart = std::move(callback); }
    void SetOnSpinEnd(std::function<void(const PrizeWheelPiece&)> callback) { onSpinEnd = std::move(callback); }

    // Picks a piece and starts turning towards it; the start callback runs at
    // once, the end callback when the disc comes to rest. False (and nothing
    // happens) while a turn is running or when there are no pieces.
    bool Spin();
    // Stops a turn in progress without reporting it and makes the wheel ready
    // to spin again. The disc stays where it is; the next turn starts from there.
    void Reset();
    bool IsSpinning() const { return spinning_; }
    // The piece the running (or last) turn was asked to land on; -1 before any.
    int TargetPiece() const { return target_; }

    // The weighted pick on its own: fills in each piece's index and running
    // weight and returns the chosen piece's position in `pieces` (-1 when empty).
    // When no piece has a chance left, every piece is equally likely: a wheel
    // that could not land would leave its caller waiting for ever.
    int PickPiece();

    // The disc's z rotation (degrees, counter-clockwise) that puts piece `index`
    // under the pointer, dead centre, in [0, 360).
    float RestAngleOf(int index) const;
    float CurrentAngle() const;
    // The piece under the pointer now (-1 without pieces).
    int PieceUnderPointer() const;

    static void Describe(TypeInfo<PrizeWheel>& t) {
        t.Field("disc", &PrizeWheel::disc)
            .Field("pieces", &PrizeWheel::pieces)
            .Field("duration", &PrizeWheel::duration)
            .Field("turns", &PrizeWheel::turns)
            .Field("clockwise", &PrizeWheel::clockwise)
            .Field("ease", &PrizeWheel::ease)
            .Field("landingSpread", &PrizeWheel::landingSpread)
            .Method("Spin", &PrizeWheel::SpinFromEvent)
            .Method("Reset", &PrizeWheel::Reset);
    }

protected:
    void Update() override;

private:
    void SpinFromEvent() { Spin(); }
    SceneObject& Disc() const;
    void SetAngle(float degrees);
    float PieceSpan() const;

    bool spinning_ = false;
    int target_ = -1;
    float elapsed_ = 0;
    float from_ = 0, to_ = 0;
};

}  // namespace engine::ui
