/*
 * Keeps the progress state of one level in the key-value store under a key built from its index,
 * with a cached copy in the object that the first read fills and each write replaces.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/Log.h"
#include "game/foundation/SectionSettings.h"

std::string LevelData::StoreKey(int index) { return SettingsKey::LevelStatusPrefix + std::to_string(index); }

LevelState LevelData::State() {
    if (state == LevelState::Null) {
        engine::KeyValueStore* s = SectionSettings::Store();
        // Without a store the value is 1, the number of Lock, so the level reads as locked.
        const int raw = s ? s->GetInt(StoreKey(id), static_cast<int>(LevelState::Lock)) : 1;
        // A stored 0 is refused too: cached as Null, it would send the next call back to the
        // store.
        if (raw < static_cast<int>(LevelState::Lock) || raw > static_cast<int>(LevelState::Pass)) {
            // An out-of-range value would leave the level neither locked nor playable.
            engine::Log::Error("Stored '" + StoreKey(id) + "' holds " + std::to_string(raw) +
                               ", which is no level state; it reads as Lock");
            state = LevelState::Lock;
        } else {
            state = static_cast<LevelState>(raw);
        }
    }
    return state;
}

void LevelData::State(LevelState value) {
    state = value;
    if (engine::KeyValueStore* s = SectionSettings::Store()) s->SetInt(StoreKey(id), static_cast<int>(value));
}
