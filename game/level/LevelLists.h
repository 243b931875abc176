#pragma once
// Small helpers the level components share for their object lists.
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/level/Level.h"
#include "game/level/LevelSound.h"

// Shows or hides every object of a list; missing entries are skipped.
inline void SetActiveAll(const std::vector<engine::Ref<engine::SceneObject>>& list, bool active) {
    for (const auto& ref : list)
        if (engine::SceneObject* o = ref.get()) o->SetActive(active);
}

// The level's sound clips, if it has them.
inline LevelSound* SoundOf(Level* level) { return level ? level->levelSound.get() : nullptr; }
