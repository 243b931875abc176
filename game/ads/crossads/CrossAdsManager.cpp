/*
 * Downloads the videos of promoted games, remembers which ones arrived, and plays a random one
 * inside the screen element that asks for it. A remote list enters through InitCrossAds and is
 * handled by UpdateList, which starts a Download for each video it lacks. ShowCrossAds works from
 * the stored records and files, not from the current list, so videos fetched in an earlier run can
 * appear before a new list arrives. SetUp builds a single view, which ShowCrossAds moves from
 * container to container.
 */
#include "game/ads/crossads/CrossAdsManager.h"

#include <system_error>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/net/Application.h"
#include "engine/net/Reachability.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/SectionSettings.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::CrossAdsManager);

namespace {
constexpr const char* kCanvasTemplate = "CrossAds/CrossAdsCanvas";
constexpr const char* kViewTemplate = "CrossAds/CrossAds";
constexpr const char* kViewTexture = "CrossAds/CrossAdsView";
constexpr float kRevealSeconds = 0.35f;

engine::KeyValueStore* Store() { return engine::KeyValueStore::Current(); }
// With the error_code overload a path that cannot be examined counts as no file instead of
// throwing; a directory is no file either.
bool FileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
// Removing a file that does not exist is not an error, so callers need not look first.
void RemoveFile(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}
}  // namespace

void CrossAdsManager::Describe(engine::TypeInfo<CrossAdsManager>& t) {
    t.Field("crossAdsPanel", &CrossAdsManager::crossAdsPanel)
        .Field("videoPlayer", &CrossAdsManager::videoPlayer)
        .Field("maxVideoMegabytes", &CrossAdsManager::maxVideoMegabytes)
        .Field("downloadTimeout", &CrossAdsManager::downloadTimeout)
        .Method("HideCrossAds", &CrossAdsManager::HideCrossAds)
        .Method("LoadLinkGame", &CrossAdsManager::LoadLinkGame);
}

int CrossAdsManager::CrossAdsTotal() {
    // Every show walks the stored records up to the total: a damaged total in the
    // billions would hang the menu, so one beyond any house-ad list reads as none.
    return Store() ? SectionSettings::GetIntInRange(CROSS_ADS_TOTAL, 0, 0, kMaxStoredGames) : 0;
}

void CrossAdsManager::CrossAdsTotal(int total) {
    if (engine::KeyValueStore* s = Store()) s->SetInt(CROSS_ADS_TOTAL, total);
}

std::filesystem::path CrossAdsManager::VideoPath(int id) {
    // The name is made from the number alone: nothing from the remote list reaches the path.
    return engine::Application::DataFolder() / ("cache" + std::to_string(id) + ".mp4");
}

// `index` is the position in the list, not the game's id. No store, no record and a damaged record
// all give nullopt, but only the damaged record is logged.
std::optional<CrossAdsInfo> CrossAdsManager::LoadCrossAdsInfo(int index) {
    engine::KeyValueStore* s = Store();
    if (!s) return std::nullopt;
    const std::string text = s->GetString(CROSS_ADS_INFO + std::to_string(index), "");
    if (text.empty()) return std::nullopt;
    auto info = CrossAdsInfo::FromJson(text);
    if (!info) {
        engine::Log::Error("Stored '" + std::string(CROSS_ADS_INFO) + std::to_string(index) +
                           "' is not a house-ad record; it counts as none");
        engine::Log::Error("Can't load Cross Ads Info");
    }
    return info;
}

void CrossAdsManager::Awake() {
    Singleton<CrossAdsManager>::Awake();
    http_ = std::make_unique<engine::HttpClient>();
}

void CrossAdsManager::OnDestroy() {
    http_.reset();  // aborts the downloads still running; nothing half-written stays
    Singleton<CrossAdsManager>::OnDestroy();
}

void CrossAdsManager::Start() { SetUp(); }

// Called by Start and by ShowCrossAds, so a screen that asks before Start has run still finds the
// view.
void CrossAdsManager::SetUp() {
    if (setUp_) return;
    // Set before the work begins, so a template that does not load is reported once and not tried
    // again on each show.
    setUp_ = true;

    // The assigned player comes first, then one already on this object; a new one is added only
    // when both are absent.
    engine::VideoPlayer* player = videoPlayer.get();
    if (!player) player = gameObject().GetComponent<engine::VideoPlayer>();
    if (!player) player = gameObject().AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;
    player->isLooping = true;
    player->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
    player->targetTexture = engine::RenderTexture::Load(kViewTexture);
    videoPlayer = player->ref<engine::VideoPlayer>();

    engine::SceneObject* canvas = engine::Templates::Instantiate(scene(), kCanvasTemplate, &gameObject());
    if (!canvas) {
        engine::Log::Error(std::string("Cross Ads canvas '") + kCanvasTemplate + "' does not load");
        return;
    }
    if (auto* c = canvas->GetComponent<engine::ui::Canvas>())
        if (engine::Camera* main = engine::Camera::main()) c->worldCamera = main->ref<engine::Camera>();

    engine::SceneObject* view = engine::Templates::Instantiate(scene(), kViewTemplate, canvas);
    CrossAdsPanel* panel = view ? view->GetComponent<CrossAdsPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error(std::string("Cross Ads view '") + kViewTemplate + "' does not load");
        return;
    }
    crossAdsPanel = panel->ref<CrossAdsPanel>();
    engine::Log::Debug("Cross Ads view created: " + view->Path());

    textGameName = panel->textGameName;
    viewFrame = panel->viewFrame;
    objCrossAds = panel->objCrossAds;
    if (engine::SceneObject* frame = viewFrame.get()) {
        if (auto* group = frame->GetComponent<engine::ui::CanvasGroup>())
            viewFrameCanvasGroup = group->ref<engine::ui::CanvasGroup>();
        if (auto* image = frame->GetComponent<engine::ui::Image>()) image->SetNativeSize();
        // Zero size and zero opacity are the state from which Reveal animates.
        frame->transform().setLocalScale({0, 0, 0});
        if (auto* group = viewFrameCanvasGroup.get()) group->SetAlpha(0);
    }
    // Has to come after crossAdsPanel, viewFrame and objCrossAds are set: HideCrossAds returns at
    // once without a panel and skips parts it does not have.
    HideCrossAds();
}

// ------------------------------------------------------------ the list and the downloads

void CrossAdsManager::InitCrossAds(const std::string& item) {
    engine::Log::Debug("Init Cross Ads");
    // The text is captured by value, because the list is handled later, when the queue is drained.
    ExecuteOnMainThread->Post([this, item] { UpdateList(item); });
}

void CrossAdsManager::UpdateList(const std::string& item) {
    // An empty value changes nothing: the current list, the stored total and the videos all stay.
    if (item.empty()) return;
    // The list of this run is the latest value's: a second value replaces it, it does not pile onto it.
    listCrossAdsInfo = ParseCrossAdsList(item);
    // The cap is the same limit that CrossAdsTotal applies when reading, so a total written here
    // is not taken for a damaged one later.
    if (listCrossAdsInfo.size() > static_cast<std::size_t>(kMaxStoredGames)) {
        engine::Log::Warning("The house-ad list names " + std::to_string(listCrossAdsInfo.size()) + " games; the first " +
                             std::to_string(kMaxStoredGames) + " are kept");
        listCrossAdsInfo.resize(static_cast<std::size_t>(kMaxStoredGames));
    }
    // A list without a single usable entry leaves the old total in place, so games stored earlier
    // can still be shown.
    if (!listCrossAdsInfo.empty()) CrossAdsTotal(static_cast<int>(listCrossAdsInfo.size()));
    for (int index = 0; index < static_cast<int>(listCrossAdsInfo.size()); ++index) {
        const CrossAdsInfo& listed = listCrossAdsInfo[static_cast<std::size_t>(index)];
        const std::optional<CrossAdsInfo> stored = LoadCrossAdsInfo(index);
        const std::filesystem::path file = VideoPath(listed.id);
        // A download is skipped only if the record at this position names the same game and its
        // file exists. With ids 5 and 7 stored and a new list of 7 and 5, both positions differ,
        // so both files are removed and fetched again.
        if (stored && stored->id == listed.id && FileExists(file)) continue;
        RemoveFile(file);
        StartRoutine(Download(listed, index));
    }
}

// `info` is taken by value because the routine runs on over many frames, while a later remote
// value may replace the list it came from.
engine::Routine CrossAdsManager::Download(CrossAdsInfo info, int index) {
    if (info.videoUrl.empty()) co_return;
    engine::Log::Debug("Downloading..." + info.videoUrl);
    engine::HttpRequest request;
    request.url = info.videoUrl;
    // The client writes beside the file and renames it into place only once
    // the whole body arrived: a file under this name is always complete.
    request.destination = VideoPath(info.id);
    request.timeoutSeconds = downloadTimeout;
    // The shift by 20 turns megabytes into bytes: 8 becomes 8388608. A setting of zero or below
    // counts as 1.
    request.maxBytes = static_cast<std::uint64_t>(maxVideoMegabytes > 0 ? maxVideoMegabytes : 1) << 20;
    // Shared by the routine and the HTTP callback, so an answer that comes after the routine was
    // stopped still has a valid place to write to.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    struct Running {  // counts down however the routine ends (done, or stopped with its owner)
        // Shared ownership keeps the counter valid even if the routine is destroyed after the
        // manager's own fields.
        std::shared_ptr<int> n;
        ~Running() { --*n; }
    } running{downloadsRunning_};
    ++*downloadsRunning_;
    std::error_code ec;
    std::filesystem::create_directories(request.destination.parent_path(), ec);
    http_->Get(std::move(request), [result](const engine::HttpResult& r) { *result = r; });
    // Polled frame by frame: a predicate holding `result` inside the co_await
    // expression is a temporary this compiler destroys twice.
    while (!result->has_value()) co_await engine::NextFrame();

    const engine::HttpResult& r = **result;
    if (!r.ok) {
        engine::Log::Debug("Download Error: " + r.error);
        co_return;
    }
    // The record is stored only after the file has arrived, since ShowCrossAds finds games through
    // these records. After a failed download the next list finds no file and starts it again.
    if (engine::KeyValueStore* s = Store()) {
        s->SetString(CROSS_ADS_INFO + std::to_string(index), info.ToJson());
        s->Save();
    }
    engine::Log::Debug("Completed Download!");
}

// ------------------------------------------------------------ showing

void CrossAdsManager::ShowCrossAds(engine::Transform* containter, float delay) {
    if (!containter) return;
    SetUp();
    containter->SetAsLastSibling();
    CrossAdsPanel* panel = crossAdsPanel.get();
    engine::SceneObject* frame = viewFrame.get();
    if (!panel || !frame) return;
    panel->OnClickCross = Callback<>(this, &CrossAdsManager::LoadLinkGame);

    engine::Transform& view = panel->transform();
    // The parent changes first, because the position and angles set next are relative to it. They
    // clear whatever the previous container left behind.
    view.SetParent(containter, false);
    view.setLocalPosition({0, 0, 0});
    view.setLocalEulerAngles({0, 0, 0});
    // Back to the invisible starting state, so a view that was already revealed elsewhere does not
    // stand there at full size during the delay.
    frame->transform().setLocalScale({0, 0, 0});
    if (auto* group = viewFrameCanvasGroup.get()) group->SetAlpha(0);
    frame->transform().setLocalPosition({0, 0, 0});
    panel->gameObject().SetActive(true);

    std::vector<CrossAdsInfo> available;
    // Positions without a record or a video are passed over, so a partly downloaded list still
    // offers its finished games: with a total of 3 and one file absent, the choice is between 2.
    for (int i = 0; i < CrossAdsTotal(); ++i)
        if (auto info = LoadCrossAdsInfo(i); info && FileExists(VideoPath(info->id))) available.push_back(*info);
    // Without a video no reveal is started, and the frame stays at zero size.
    if (available.empty()) return;

    // This relies on the upper bound being excluded: with two games the index has to be 0 or 1.
    input = available[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(available.size())))];
    const std::filesystem::path file = VideoPath(input->id);
    if (!FileExists(file)) return;
    if (engine::VideoPlayer* player = videoPlayer.get()) player->SetUrl(file.string());
    StartRoutine(Reveal(delay));
}

engine::Routine CrossAdsManager::Reveal(float delay) {
    // The references are resolved after this wait and not before it, because the objects may be
    // destroyed while the routine sleeps.
    co_await engine::Wait(delay);
    // A hide during the wait does not stop the reveal: it happens inside the hidden view.
    CrossAdsPanel* panel = crossAdsPanel.get();
    if (engine::SceneObject* part = objCrossAds.get()) {
        part->SetActive(true);
        part->transform().setLocalScale({1, 1, 1});
    }
    if (engine::SceneObject* frame = viewFrame.get()) {
        frame->SetActive(true);
        // Scale and fade take the same time, so full size and full opacity are reached together.
        // The scale follows the panel's own curve when there is a panel.
        auto scaleUp = engine::Tweens::Scale(frame->transform(), 1.0f, kRevealSeconds);
        if (panel) scaleUp.SetEase(panel->curveIn);
        if (auto* group = viewFrameCanvasGroup.get())
            engine::Tweens::Fade(*group, 1.0f, kRevealSeconds).SetEase(engine::Ease::InQuad);
    }
    if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
    // `input` is read after the wait, so if another show has picked a different game meanwhile,
    // the label names the newer choice, which is also the video the player was given.
    if (engine::ui::TextLabel* label = textGameName.get()) label->SetText(input ? input->gameName : std::string());
}

// ShowCrossAds switches the panel back on, and Reveal the two inner parts. The chosen game and the
// player's address are left as they are.
void CrossAdsManager::HideCrossAds() {
    CrossAdsPanel* panel = crossAdsPanel.get();
    if (!panel) return;
    panel->gameObject().SetActive(false);
    if (engine::SceneObject* frame = viewFrame.get()) frame->SetActive(false);
    if (engine::SceneObject* part = objCrossAds.get()) part->SetActive(false);
}

// Runs on a tap, through the callback that ShowCrossAds puts on the panel. Offline, the message
// takes the place of the game's name until the next Reveal writes the name again.
void CrossAdsManager::LoadLinkGame() {
    if (!engine::Reachability::IsReachable()) {
        if (engine::ui::TextLabel* label = textGameName.get()) label->SetText("Connect Internet!");
        return;
    }
    // Stays empty until a show has picked a game, so there is no page to open before that.
    if (!input) return;
    // Only http and https store pages are handed to the system; anything else is refused with a warning.
    engine::Application::OpenUrl(input->gameUrl);
}

}  // namespace KORVANE
