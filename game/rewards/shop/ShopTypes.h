/*
 * Defines the cosmetic kinds, unlock ways and ids as enums and pairs each value with its text in
 * an EnumNames table. A new hat, skin or vehicle needs three edits that stay in step: the
 * enumerator, its pair in the table and the count constant.
 */
#pragma once
// The cosmetic kinds and ids, shared by the whole game (the stored worn and
// owned cosmetics are kept by these member names).
#include <utility>

#include "engine/core/TypeInfo.h"

// The kind decides which id field of a ShopData counts, and which wardrobe handles the item.
enum class ShopItemType { Hat = 0, Skin = 1, Vehicle = 2 };
// For a locked hat or skin, Spin leads to the lucky spin and Video to a rewarded video, while
// Bonus ones are handed out by ShopWardrobe::InitData.
enum class ShopItemUnlockType { Spin = 0, Video = 1, Bonus = 2 };

// HatN = N + 1, SkinN = N + 1; None never names a real item, Normal is what is worn by default.
enum class HatType {
    // Numbering runs on from Normal = 1, so an id put in the middle would shift all the later
    // ones; add new ids at the end.
    None = 0, Normal = 1,
    Hat1, Hat2, Hat3, Hat4, Hat5, Hat6, Hat7, Hat8, Hat9, Hat10, Hat11, Hat12, Hat13,
    // Hat26 comes out as 27, the highest hat value.
    Hat14, Hat15, Hat16, Hat17, Hat18, Hat19, Hat20, Hat21, Hat22, Hat23, Hat24, Hat25, Hat26,
};
enum class SkinType {
    None = 0, Normal = 1,
    Skin1, Skin2, Skin3, Skin4, Skin5, Skin6, Skin7, Skin8, Skin9,
    // Skin18 comes out as 19, the highest skin value.
    Skin10, Skin11, Skin12, Skin13, Skin14, Skin15, Skin16, Skin17, Skin18,
};
enum class VehicleType { None = 0, Normal = 1, Vehicle1 = 2, Vehicle2 = 3, Vehicle3 = 4 };

// Counts include None and Normal: 26 hats + 2 = 28, so valid values run from 0 to 27.
inline constexpr int kHatTypeCount = 28;
// 18 skins + 2 = 20, values 0 to 19.
inline constexpr int kSkinTypeCount = 20;
// 3 vehicles + 2 = 5, values 0 to 4.
inline constexpr int kVehicleTypeCount = 5;

// The specialisations must be seen before code that uses the names of these enums, which is why
// they sit beside them in the header.
template <>
struct engine::EnumNames<ShopItemType> {
    static constexpr std::pair<ShopItemType, const char*> values[] = {
        {ShopItemType::Hat, "Hat"}, {ShopItemType::Skin, "Skin"}, {ShopItemType::Vehicle, "Vehicle"}};
};
template <>
struct engine::EnumNames<ShopItemUnlockType> {
    static constexpr std::pair<ShopItemUnlockType, const char*> values[] = {
        {ShopItemUnlockType::Spin, "Spin"}, {ShopItemUnlockType::Video, "Video"}, {ShopItemUnlockType::Bonus, "Bonus"}};
};
// The table has 28 pairs, one for each value. As stored cosmetics go by these texts, changing one
// would cut the link to what was saved under it.
template <>
struct engine::EnumNames<HatType> {
    static constexpr std::pair<HatType, const char*> values[] = {
        {HatType::None, "None"},   {HatType::Normal, "Normal"}, {HatType::Hat1, "Hat1"},   {HatType::Hat2, "Hat2"},
        {HatType::Hat3, "Hat3"},   {HatType::Hat4, "Hat4"},     {HatType::Hat5, "Hat5"},   {HatType::Hat6, "Hat6"},
        {HatType::Hat7, "Hat7"},   {HatType::Hat8, "Hat8"},     {HatType::Hat9, "Hat9"},   {HatType::Hat10, "Hat10"},
        {HatType::Hat11, "Hat11"}, {HatType::Hat12, "Hat12"},   {HatType::Hat13, "Hat13"}, {HatType::Hat14, "Hat14"},
        {HatType::Hat15, "Hat15"}, {HatType::Hat16, "Hat16"},   {HatType::Hat17, "Hat17"}, {HatType::Hat18, "Hat18"},
        {HatType::Hat19, "Hat19"}, {HatType::Hat20, "Hat20"},   {HatType::Hat21, "Hat21"}, {HatType::Hat22, "Hat22"},
        {HatType::Hat23, "Hat23"}, {HatType::Hat24, "Hat24"},   {HatType::Hat25, "Hat25"}, {HatType::Hat26, "Hat26"}};
};
// One pair for each of the 20 skin values, None and Normal included.
template <>
struct engine::EnumNames<SkinType> {
    static constexpr std::pair<SkinType, const char*> values[] = {
        {SkinType::None, "None"},     {SkinType::Normal, "Normal"}, {SkinType::Skin1, "Skin1"},
        {SkinType::Skin2, "Skin2"},   {SkinType::Skin3, "Skin3"},   {SkinType::Skin4, "Skin4"},
        {SkinType::Skin5, "Skin5"},   {SkinType::Skin6, "Skin6"},   {SkinType::Skin7, "Skin7"},
        {SkinType::Skin8, "Skin8"},   {SkinType::Skin9, "Skin9"},   {SkinType::Skin10, "Skin10"},
        {SkinType::Skin11, "Skin11"}, {SkinType::Skin12, "Skin12"}, {SkinType::Skin13, "Skin13"},
        {SkinType::Skin14, "Skin14"}, {SkinType::Skin15, "Skin15"}, {SkinType::Skin16, "Skin16"},
        {SkinType::Skin17, "Skin17"}, {SkinType::Skin18, "Skin18"}};
};
template <>
struct engine::EnumNames<VehicleType> {
    static constexpr std::pair<VehicleType, const char*> values[] = {{VehicleType::None, "None"},
                                                                     {VehicleType::Normal, "Normal"},
                                                                     {VehicleType::Vehicle1, "Vehicle1"},
                                                                     {VehicleType::Vehicle2, "Vehicle2"},
                                                                     {VehicleType::Vehicle3, "Vehicle3"}};
};
