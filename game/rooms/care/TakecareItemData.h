#pragma once
// One care item as the scene sets it: on a care cell of the pet-care panel
// (price, care given, use count) and on the room's care object (what the
// pet does and what appears while it does it).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeInfo.h"
#include "game/rooms/care/TakecareGroup.h"

struct TakecareItemData {
    ::TakecareGroup TakecareGroup = ::TakecareGroup::None;
    int ID = 0;
    int RoomID = 0;
    int Coin = 0;
    int PercentIncrease = 0;
    int UsedCount = 0;
    bool IsChangeAnim = false;
    std::string AnimTakeCare;
    // Shown while the care plays, then hidden again.
    std::vector<engine::Ref<engine::SceneObject>> ObjsShow;
    bool IsPlacePosition = false;
    engine::Ref<engine::Transform> TakecarePos;
    bool IsShowTakecarePopup = false;
    // Played as the care starts; may be absent.
    engine::AudioClipPtr SoundTakecare;

    // The group's name and the id: "Bathroom3". The key of the stored use count.
    std::string GetStringID() const;
    bool SameItem(const TakecareItemData& other) const {
        return TakecareGroup == other.TakecareGroup && ID == other.ID;
    }

    static void Describe(engine::TypeInfo<TakecareItemData>& t) {
        t.Field("TakecareGroup", &TakecareItemData::TakecareGroup)
            .Field("ID", &TakecareItemData::ID)
            .Field("RoomID", &TakecareItemData::RoomID)
            .Field("Coin", &TakecareItemData::Coin)
            .Field("PercentIncrease", &TakecareItemData::PercentIncrease)
            .Field("UsedCount", &TakecareItemData::UsedCount)
            .Field("IsChangeAnim", &TakecareItemData::IsChangeAnim)
            .Field("AnimTakeCare", &TakecareItemData::AnimTakeCare)
            .Field("ObjsShow", &TakecareItemData::ObjsShow)
            .Field("IsPlacePosition", &TakecareItemData::IsPlacePosition)
            .Field("TakecarePos", &TakecareItemData::TakecarePos)
            .Field("IsShowTakecarePopup", &TakecareItemData::IsShowTakecarePopup)
            .Field("SoundTakecare", &TakecareItemData::SoundTakecare);
    }
};
