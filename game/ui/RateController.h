#pragma once
// When to ask for a rating: after the first wins of levels 5, 15 and 35
// (when the game has moved on to 6, 16 and 36), once per level, and never
// again after the player used the rate button.
#include "engine/core/TypeInfo.h"
#include "game/foundation/Singleton.h"

class RatePopup;

class RateController : public Singleton<RateController> {
public:
    static constexpr const char* HasRateKey = "HasRateKey";
    static constexpr const char* RateLevelKey = "RateLevelKey";

    engine::Ref<::RatePopup> ratePopup;

    // True once the player pressed the rate button.
    static bool HasRate();
    static void HasRate(bool value);

    // Shortly after the win popup opened, with the current level already advanced.
    void CheckRateStatus();
    // Whether the card is due at `level` (the level after the one just won).
    static bool IsRateDue(int level, int rateLevel, bool hasRate);

    static void Describe(engine::TypeInfo<RateController>& t);

private:
    // The level at which the card was last offered (0: never).
    static int RateLevel();
    static void RateLevel(int value);
    void ShowRatePopup();
};
