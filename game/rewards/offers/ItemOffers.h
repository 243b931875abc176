#pragma once
// The one random pick behind every item offer (the suggestion icon, the gift
// popup, the anger bar's reward popup), and when the gift popup comes up.
#include "game/rewards/shop/Wardrobe.h"

// A hat or skin the player does not own and can win by video, or null when
// there is none. Hats and skins are equally likely while both have candidates;
// then every candidate of the kind is.
const ShopData* PickRandomOffer(const ShopWardrobe& shop);

// The gift popup follows the loads of levels 3, 8, 13, 18 … when the level is
// not replayed and the pick found something.
bool IsGiftLevel(int levelId);
bool ShouldOpenGift(int levelId, bool isReplay, bool offerFound);
