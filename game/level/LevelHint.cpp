#include "game/level/LevelHint.h"

#include "game/level/GameController.h"
#include "game/level/Level.h"

ENGINE_COMPONENT(LevelHint);

void LevelHint::Start() {
    GameController* gc = GameController::Instance();
    const int id = gc ? gc->CurrentLevelID() : 0;
    if (id == 1 || id == 2) {
        // The first two levels give their hint away; it counts as bought, so
        // a stage passed moves it on to the next step as a bought one does.
        if (Level* level = gc->CurrentLevel()) level->usehint = true;
        UseHintOn();
    } else
        UseHintOff();
}

void LevelHint::UseHintOn() {
    GameController* gc = GameController::Instance();
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    // With hint2 set, the listed hints go dark and Hint2 appears instead; with no current level
    // the list is shown.
    const bool secondStage = level && level->hint2;
    for (const auto& ref : hints)
        if (engine::SceneObject* o = ref.get()) o->SetActive(!secondStage);
    if (secondStage)
        if (engine::SceneObject* h2 = level->Hint2.get()) h2->SetActive(true);
}

void LevelHint::UseHintOff() {
    for (const auto& ref : hints)
        if (engine::SceneObject* o = ref.get()) o->SetActive(false);
    GameController* gc = GameController::Instance();
    if (Level* level = gc ? gc->CurrentLevel() : nullptr)
        if (engine::SceneObject* h2 = level->Hint2.get()) h2->SetActive(false);
}
