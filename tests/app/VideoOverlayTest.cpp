// A rewarded video in the window: drawn over everything, closed by its button.
#include "app/VideoOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "tests/sdk/SdkFixture.h"

namespace {
class VideoOverlayTest : public testsupport::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::Input::Install(*engine_);
        backend = std::make_shared<engine::NullRenderBackend>(1080, 1920);
        // The close button is placed from the screen's size, which an earlier game in this
        // process may have left at another phone's.
        engine::Screen::SetSize(1080, 1920);
        engine::DrawSystem::Install(*engine_, backend);
        // As the app has it: the services are one of the engine's systems.
        video = &engine_->AddSystem<sdk::Services>(*engine_, sdk::Settings::Defaults(), controls, dir).Video();
        app::InstallVideoOverlay(*engine_);
    }
    std::shared_ptr<engine::NullRenderBackend> backend;
    sdk::ads::VideoScreen* video = nullptr;
};
}  // namespace

TEST_F(VideoOverlayTest, AShownVideoCoversTheScreenAndItsCloseButtonEndsItWithoutReward) {
    Frame(1);
    backend->draws.clear();
    Frame(1);
    EXPECT_TRUE(backend->draws.empty()) << "nothing shows while no video plays";

    int endedWatched = -1;
    ASSERT_TRUE(video->Begin(15, 15, [&](bool watched) { endedWatched = watched; }));
    backend->draws.clear();
    Frame(1);
    ASSERT_FALSE(backend->draws.empty());
    const engine::RecordedDraw& cover = backend->draws.front();
    EXPECT_EQ(cover.texture, "") << "a plain dark cover first";
    EXPECT_NEAR(cover.max.x - cover.min.x, 1080, 1);
    EXPECT_NEAR(cover.max.y - cover.min.y, 1920, 1);

    // The close button sits in the top right corner (screen y is up).
    engine::Input::Current()->FeedPointerDown({1080 - 127, 1920 - 127});
    Frame(1);
    EXPECT_EQ(endedWatched, 0) << "closed early: no reward";
    EXPECT_FALSE(video->Showing());
    engine::Input::Current()->FeedPointerUp({1080 - 127, 1920 - 127});
    Frame(1);
}
