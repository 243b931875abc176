#pragma once
// House ads for the maker's other games. The remote list "ad_inhouse" names
// the games; each game's video is downloaded once into the data folder
// (cache{id}.mp4) and the game is remembered per list position only once its
// video is complete. A show picks one of the remembered games at random and
// plays its video in the one house-ad view, which moves into whichever screen
// element asked for it. A tap opens the game's store page.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/crossads/CrossAdsInfo.h"
#include "game/ads/crossads/CrossAdsPanel.h"
#include "game/foundation/Singleton.h"

namespace KORVANE {

class CrossAdsManager : public Singleton<CrossAdsManager> {
public:
    static constexpr const char* CROSS_ADS_INFO = "CROSS_ADS_INFO";
    static constexpr const char* CROSS_ADS_TOTAL = "CROSS_ADS_TOTAL";
    // More games than any house-ad list holds; a stored total above it is damage.
    static constexpr int kMaxStoredGames = 1000;

    engine::Ref<CrossAdsPanel> crossAdsPanel;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::SceneObject> viewFrame;
    engine::Ref<engine::SceneObject> objCrossAds;
    engine::Ref<engine::ui::CanvasGroup> viewFrameCanvasGroup;
    engine::Ref<engine::ui::TextLabel> textGameName;
    std::optional<CrossAdsInfo> input;
    std::vector<CrossAdsInfo> listCrossAdsInfo;
    std::shared_ptr<engine::MainThreadQueue> ExecuteOnMainThread = std::make_shared<engine::MainThreadQueue>();

    // Limits of one video download: a larger body or a slower transfer fails and leaves nothing behind.
    int maxVideoMegabytes = 32;
    float downloadTimeout = 120;

    static int CrossAdsTotal();
    static void CrossAdsTotal(int total);

    // The remote "ad_inhouse" value arrived: the list update runs on the main thread.
    void InitCrossAds(const std::string& item);
    // Moves the view into `containter` and reveals a game after `delay` seconds of game time.
    void ShowCrossAds(engine::Transform* containter, float delay);
    void HideCrossAds();
    // The view's tap: the shown game's store page, or "Connect Internet!" without a network.
    void LoadLinkGame();

    // Where game `id`'s video is kept: the data folder's cache{id}.mp4.
    static std::filesystem::path VideoPath(int id);
    // The info stored for list position `index`; none when empty or unreadable ("Can't load Cross Ads Info").
    static std::optional<CrossAdsInfo> LoadCrossAdsInfo(int index);

    // Downloads still running (tests wait on them).
    int DownloadsRunning() const { return *downloadsRunning_; }

    static void Describe(engine::TypeInfo<CrossAdsManager>& t);

    void Awake() override;
    void Start() override;
    void Update() override { ExecuteOnMainThread->Drain(); }
    void OnDestroy() override;

private:
    void SetUp();
    void UpdateList(const std::string& item);
    engine::Routine Download(CrossAdsInfo info, int index);
    engine::Routine Reveal(float delay);

    std::unique_ptr<engine::HttpClient> http_;
    bool setUp_ = false;
    std::shared_ptr<int> downloadsRunning_ = std::make_shared<int>(0);
};

}  // namespace KORVANE
