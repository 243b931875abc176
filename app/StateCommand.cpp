// The automation driver's `state`: a summary of the game as a test sees it.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/Time.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"

namespace app {
namespace {

CommandResult State(GameApp&, const CommandArgs&) {
    CommandResult r;
    auto& f = r.fields;
    f["time"] = engine::Time::time();
    f["frame"] = engine::Time::frameCount();
    GameController* gc = engine::Engine::Current()->scene().FindObjectOfType<GameController>(true);
    f["gameState"] = gc ? nlohmann::ordered_json(engine::EnumName(gc->_gameState)) : nlohmann::ordered_json();
    f["currentLevel"] = gc ? nlohmann::ordered_json(gc->CurrentLevelID()) : nlohmann::ordered_json();
    f["lastLevel"] = SectionSettings::LastLevel();
    f["coins"] = SectionSettings::Coin();
    f["hints"] = SectionSettings::Hint();
    f["skips"] = SectionSettings::Skip();
    f["powerUps"] = SectionSettings::PowerUp();
    f["open"] = nlohmann::ordered_json::array();
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    if (level)
        f["level"] = {{"id", gc->CurrentLevelID()}, {"IsWin", level->IsWin()}, {"IsLose", level->IsLose()}};
    else
        f["level"] = nullptr;
    return r;
}

[[maybe_unused]] const bool registered = [] {
    Automation::RegisterEverywhere("state", State);
    return true;
}();

}  // namespace
}  // namespace app
