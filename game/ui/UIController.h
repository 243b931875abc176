#pragma once
// The hub of the interface: every screen as a field, the one place the
// wallet and the hint, skip and power-up counters change, the first screen
// after loading, flying-coin grants, the full-screen fade and the dimming
// panel behind small popups. Screens are activated to open and deactivated
// to close; none is made or destroyed while the game runs.
#include "engine/ui/Image.h"
#include "game/foundation/Callback.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Camera;
}
class GamePlay;
class MainMenu;
class ListLevel;
class WinPopup;
class LosePopup;
class CoinContainer;
class LoadingScreen;
class NoInternetPopup;
class FlyViewManager;
class RoomPopup;
class RoomShopPopup;
class DailyPopup;
class ShopPopup;
class ShopUnlockPopup;
class ShopCoinPopup;
class SpinPopup;
class RewardWinPopup;
class BrushteethPopup;

class UIController : public Singleton<UIController> {
public:
    engine::Ref<::GamePlay> GamePlay;
    engine::Ref<::MainMenu> MainMenu;
    engine::Ref<ListLevel> SelectLevel;
    engine::Ref<::WinPopup> WinPopup;
    engine::Ref<::LosePopup> LosePopup;
    engine::Ref<::CoinContainer> CoinContainer;
    engine::Ref<LoadingScreen> LoadingPopup;
    engine::Ref<NoInternetPopup> noInternetPopup;
    engine::Ref<::FlyViewManager> FlyViewManager;
    engine::Ref<::RoomPopup> RoomPopup;
    engine::Ref<::RoomShopPopup> RoomShopPopup;
    engine::Ref<::BrushteethPopup> BrushteethPopup;
    engine::Ref<::SpinPopup> SpinPopup;
    engine::Ref<::DailyPopup> DailyPopup;
    engine::Ref<RewardWinPopup> PopupRewardWin;
    engine::Ref<engine::ui::Image> _panelPopup;
    engine::Ref<engine::ui::Image> _fadeScreen;
    engine::Ref<::ShopPopup> ShopPopup;
    engine::Ref<::ShopUnlockPopup> ShopUnlockPopup;
    engine::Ref<::ShopCoinPopup> ShopCoinPopup;

    bool IsFlyingCoin() const { return isFlyingCoin_; }

    void OnStart();
    void OnCoinChanged(int value, bool isUpdateCoinText);
    void OnHintChanged(int value);
    void OnSkipChanged(int value);
    void OnPowerUpChanged(int value);
    void StartFlyViewCoin(engine::Vec3 startPosition, int coinEarned, Callback<> onCompleteFly = nullptr,
                          engine::Camera* targetCamera = nullptr);
    void StartFadeScreen(Callback<> callback = nullptr);
    void EndFadeScreen();
    void FadeInPanel();
    void FadeInPanelForLoading();
    void FadeOutPanel();

    static void Describe(engine::TypeInfo<UIController>& t);

protected:
    void Awake() override;

private:
    engine::Routine FadeIn(float target, engine::Ref<engine::ui::Image> image, float time, Callback<> callback);
    engine::Routine FadeOut(engine::Ref<engine::ui::Image> image, float time, Callback<> onComplete);
    bool isFlyingCoin_ = false;
    engine::RoutineHandle panelFade_;
};
