/*
 * Picks a random hat or skin to offer and decides which levels bring up the gift popup. The pick
 * filters both enums into candidate lists, draws a kind among the non-empty ones, then draws an
 * item of that kind from the catalogue.
 */
#include "game/rewards/offers/ItemOffers.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const ShopData* PickRandomOffer(const ShopWardrobe& shop) {
    std::vector<HatType> hats;
    for (int v = 0; v < kHatTypeCount; ++v) {
        const auto hat = static_cast<HatType>(v);
        if (hat != HatType::None && !Contains(shop.ListHatActives(), hat) && !shop.IsHatTypeCoinOrBonus(hat))
            hats.push_back(hat);
    }
    std::vector<SkinType> skins;
    for (int v = 0; v < kSkinTypeCount; ++v) {
        const auto skin = static_cast<SkinType>(v);
        if (skin != SkinType::None && !Contains(shop.ListSkinActives(), skin) && !shop.IsSkinTypeCoinOrBonus(skin))
            skins.push_back(skin);
    }
    // Drawing the kind first keeps the longer list from dominating: with one hat and three skins,
    // the hat has a chance of 1/2 and each skin 1/6.
    std::vector<ShopItemType> kinds;
    if (!hats.empty()) kinds.push_back(ShopItemType::Hat);
    if (!skins.empty()) kinds.push_back(ShopItemType::Skin);
    // Leaving here means that neither draw below works on an empty list.
    if (kinds.empty()) return nullptr;
    const ShopItemType kind = kinds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
    if (kind == ShopItemType::Hat)
        return shop.Catalogue().FindHat(hats[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(hats.size())))]);
    return shop.Catalogue().FindSkin(skins[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))]);
}

// Level 13 gives 10 % 5 = 0 and qualifies; level 7 gives 4 and does not. The lower bound keeps out
// -2, whose remainder is also 0.
bool IsGiftLevel(int levelId) { return levelId >= 3 && (levelId - 3) % 5 == 0; }

bool ShouldOpenGift(int levelId, bool isReplay, bool offerFound) {
    return !isReplay && offerFound && IsGiftLevel(levelId);
}
