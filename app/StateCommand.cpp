// The automation driver's `state`: a summary of the game as a test sees it.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/Time.h"
#include "game/daily/DailyPopup.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/coins/FlyViewManager.h"
#include "game/rewards/coins/ShopCoinPopup.h"
#include "game/rewards/offers/RewardWinPopup.h"
#include "game/rewards/offers/ShopUnlockPopup.h"
#include "game/rewards/shop/ShopPopup.h"
#include "game/rewards/spin/SpinPopup.h"
#include "game/rooms/RoomPopup.h"
#include "game/rooms/RoomShopPopup.h"
#include "game/rooms/care/BrushteethPopup.h"
#include "game/rooms/care/TakecareController.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LosePopup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/NoInternetPopup.h"
#include "game/ui/RatePopup.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPopup.h"

namespace app {
namespace {

// A null pointer counts as not shown, so OpenScreens can pass a field that holds nothing without
// testing it first.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

// The screens and popups on show, by the name of their UIController field.
nlohmann::ordered_json OpenScreens() {
    // Names come out in the order of the add calls below, not in the order the screens opened.
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    UIController* ui = engine::Engine::Current()->scene().FindObjectOfType<UIController>(true);
    // Without a UIController the answer is an empty array, the same as when no screen is open.
    if (!ui) return open;
    auto add = [&open](const char* name, bool shown) {
        if (shown) open.push_back(name);
    };
    add("GamePlay", Shown(ui->GamePlay.get()));
    add("MainMenu", Shown(ui->MainMenu.get()));
    // The level list is judged by its _container, not by the ListLevel component's own object.
    ListLevel* list = ui->SelectLevel.get();
    add("SelectLevel", list && Shown(list->_container.get()));
    add("WinPopup", Shown(ui->WinPopup.get()));
    add("LosePopup", Shown(ui->LosePopup.get()));
    add("CoinContainer", Shown(ui->CoinContainer.get()));
    LoadingScreen* loading = ui->LoadingPopup.get();
    // The loading screen goes by its own IsOpen; whether its object is active is not looked at.
    add("LoadingPopup", loading && loading->IsOpen());
    add("noInternetPopup", Shown(ui->noInternetPopup.get()));
    add("RoomPopup", Shown(ui->RoomPopup.get()));
    add("RoomShopPopup", Shown(ui->RoomShopPopup.get()));
    add("ShopPopup", Shown(ui->ShopPopup.get()));
    add("ShopUnlockPopup", Shown(ui->ShopUnlockPopup.get()));
    add("ShopCoinPopup", Shown(ui->ShopCoinPopup.get()));
    // Takecare is no field of UIController, so it is looked up in the scene. It has to report
    // itself open and be active as well.
    TakecareController* care = engine::Engine::Current()->scene().FindObjectOfType<TakecareController>(true);
    add("Takecare", care && care->IsOpen() && Shown(care));
    add("BrushteethPopup", Shown(ui->BrushteethPopup.get()));
    add("SpinPopup", Shown(ui->SpinPopup.get()));
    add("DailyPopup", Shown(ui->DailyPopup.get()));
    add("PopupRewardWin", Shown(ui->PopupRewardWin.get()));
    // RatePopup is found in the scene too; when there is none, the null result counts as not
    // shown.
    add("RatePopup", Shown(engine::Engine::Current()->scene().FindObjectOfType<RatePopup>(true)));
    return open;
}

// Only reads the game. Each key is written on every call, with null where no controller or level
// exists, so a script can test a value without first checking that the key is there.
CommandResult State(GameApp&, const CommandArgs&) {
    CommandResult r;
    auto& f = r.fields;
    f["time"] = engine::Time::time();
    f["frame"] = engine::Time::frameCount();
    GameController* gc = engine::Engine::Current()->scene().FindObjectOfType<GameController>(true);
    // Both arms are wrapped as JSON because the conditional needs one common type; the empty one
    // is written as null.
    f["gameState"] = gc ? nlohmann::ordered_json(engine::EnumName(gc->_gameState)) : nlohmann::ordered_json();
    f["currentLevel"] = gc ? nlohmann::ordered_json(gc->CurrentLevelID()) : nlohmann::ordered_json();
    f["lastLevel"] = SectionSettings::LastLevel();
    f["coins"] = SectionSettings::Coin();
    f["hints"] = SectionSettings::Hint();
    f["skips"] = SectionSettings::Skip();
    f["powerUps"] = SectionSettings::PowerUp();
    f["open"] = OpenScreens();
    // A level can only come from gc, so a non-null level means gc is non-null too, and the branch
    // below uses gc without another test.
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    if (level)
        f["level"] = {{"id", gc->LoadedLevelID()}, {"IsWin", level->IsWin()}, {"IsLose", level->IsLose()}};
    else
        f["level"] = nullptr;
    return r;
}

// Runs during static initialisation, which puts `state` in the command table without a call from
// elsewhere.
[[maybe_unused]] const bool registered = [] {
    Automation::RegisterEverywhere("state", State);
    return true;
}();

}  // namespace
}  // namespace app
