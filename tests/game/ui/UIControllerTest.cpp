// The interface hub: the first screen, the counters, the fade and the panel;
// the pressed button and the two-state toggle.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiWiring.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/ui/BaseButton.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UIToggle.h"
#include "tests/support/GameFixture.h"

namespace {
// The controllers are made bare, without the game scene, and the tests call them directly. A test
// that needs an image or a sound manager adds it itself; results are read from the stored
// settings, the game controller and the objects' state.
class UIControllerTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::TweenSystem::Install(*engine_);
        gc = scene().CreateObject("GameController")->AddComponent<GameController>();
        ui = scene().CreateObject("UIController")->AddComponent<UIController>();
    }
    engine::ui::Image* MakeImage(const std::string& name) {
        engine::SceneObject* o = scene().CreateObject(name);
        o->AddComponent<engine::ui::RectTransform>();
        auto* image = o->AddComponent<engine::ui::Image>();
        // Images begin hidden, so a test can see that a fade shows the object before it changes
        // the alpha.
        o->SetActive(false);
        return image;
    }
    GameController* gc = nullptr;
    UIController* ui = nullptr;
};
}  // namespace

TEST_F(UIControllerTest, TheFirstLaunchGoesStraightIntoLevelOne) {
    // Called directly, without running a frame, so the effects checked below must be complete when
    // it returns.
    ui->OnStart();
    EXPECT_FALSE(SectionSettings::FirstOpen());
    EXPECT_EQ(gc->CurrentLevelID(), 1);
    EXPECT_NE(gc->CurrentLevel(), nullptr);
}

TEST_F(UIControllerTest, TheWalletCountsOnlyEarningsAsEarned) {
    // The coins go from 300 to 100 and then to 150, while the earned total moves only with the
    // gain of 50.
    SectionSettings::Coin(300);
    ui->OnCoinChanged(-200, true);
    EXPECT_EQ(SectionSettings::Coin(), 100);
    EXPECT_EQ(gc->TotalCoinEarned(), 0) << "spending never lowers what was earned";
    ui->OnCoinChanged(50, false);
    EXPECT_EQ(SectionSettings::Coin(), 150);
    EXPECT_EQ(gc->TotalCoinEarned(), 50);
    ui->OnHintChanged(2);
    ui->OnPowerUpChanged(3);
    EXPECT_EQ(SectionSettings::Hint(), 2);
    EXPECT_EQ(SectionSettings::PowerUp(), 3);
}

// A counter stops at the stored maximum (beyond it, it would read as damaged and
// empty) and at 0, through every counter operation.
TEST_F(UIControllerTest, CountersStopAtTheStoredMaximumAndAtZero) {
    constexpr int kMax = SectionSettings::kMaxCount;
    struct Case {
        const char* key;
        void (*change)(UIController&, int);
        int stored, delta, expected;
    };
    // Lambdas without captures convert to plain function pointers, which lets one table hold a
    // different counter operation in each row.
    const auto hint = [](UIController& u, int v) { u.OnHintChanged(v); };
    const auto skip = [](UIController& u, int v) { u.OnSkipChanged(v); };
    const auto powerUp = [](UIController& u, int v) { u.OnPowerUpChanged(v); };
    // The second row would overflow an int if simply added, so the limit has to be applied without
    // forming that sum in int. The lowest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int literal. The last two rows stay in range: one lands exactly on the
    // maximum, the other gives 7 - 3 = 4.
    const Case cases[] = {
        {"HintKey", hint, kMax - 1, 5, kMax},
        {"HintKey", hint, kMax, 2147483647, kMax},
        {"SkipKey", skip, 0, -1, 0},
        {"SkipKey", skip, 3, -2147483647 - 1, 0},
        {"PowerUpKey", powerUp, kMax - 10, 10, kMax},
        {"PowerUpKey", powerUp, 7, -3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + " + " + std::to_string(c.delta));
        // Written straight to the store, so a row starts from its own value whatever the row
        // before left there.
        store().SetInt(c.key, c.stored);
        c.change(*ui, c.delta);
        EXPECT_EQ(store().GetInt(c.key), c.expected);
    }
    // The wallet: a level's 50 coins on 999,999,990 leave it full, not empty.
    SectionSettings::Coin(kMax - 10);
    ui->OnCoinChanged(50, true);
    EXPECT_EQ(SectionSettings::Coin(), kMax);
    // From a full wallet, the largest possible spend must end at 0 and not wrap round.
    ui->OnCoinChanged(-2147483647 - 1, true);
    EXPECT_EQ(SectionSettings::Coin(), 0);
    // Twice the maximum is 2,000,000,000, which still fits an int, so only the limit itself can
    // hold the total at kMax.
    gc->TotalCoinEarned(kMax);
    ui->OnCoinChanged(kMax, false);
    EXPECT_EQ(gc->TotalCoinEarned(), kMax) << "what was earned stops at the maximum too";
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 0u) << "no counter was ever stored out of range";
}

TEST_F(UIControllerTest, AFlyingGrantIsCreditedAtOnceAndReleasesItsButtonsAfterwards) {
    int done = 0;
    ui->StartFlyViewCoin({0, 0, 0}, 200, Callback<>([&] { ++done; }));
    // The coins are there before a frame has run, so the balance does not depend on the flight
    // finishing. Only the flag and the callback wait for it.
    EXPECT_EQ(SectionSettings::Coin(), 200);
    EXPECT_TRUE(ui->IsFlyingCoin());
    Seconds(0.6f);
    EXPECT_FALSE(ui->IsFlyingCoin());
    EXPECT_EQ(done, 1);
}

TEST_F(UIControllerTest, TheFadeRunsItsCallbackAtFullCoverAndUncoversAfterwards) {
    ui->_fadeScreen = MakeImage("Fade")->ref<engine::ui::Image>();
    ui->_fadeScreen->SetAlpha(0);
    // -1 stands for a callback that never ran and would fail the check on the time below.
    float coveredAt = -1;
    const float start = engine::Time::time();
    ui->StartFadeScreen(Callback<>([&] { coveredAt = engine::Time::time() - start; }));
    EXPECT_TRUE(ui->_fadeScreen->gameObject().activeSelf());
    Seconds(0.5f);
    // Covering takes 0.45 s and uncovering as long again. The tolerance is two frames at 60 a
    // second, since the callback can only run on a frame.
    EXPECT_NEAR(coveredAt, 0.45f, 2.0f / 60);
    Seconds(0.5f);
    EXPECT_FALSE(ui->_fadeScreen->gameObject().activeSelf()) << "uncovered and hidden after 0.9 s";
    ui->StartFadeScreen();  // no callback: covers and uncovers all the same
    Seconds(1);
    EXPECT_FALSE(ui->_fadeScreen->gameObject().activeSelf());
}

TEST_F(UIControllerTest, ThePanelDimsTo190AndRestartsFromZero) {
    ui->_panelPopup = MakeImage("Panel")->ref<engine::ui::Image>();
    ui->FadeInPanel();
    Seconds(0.3f);
    // Alpha runs from 0 to 1, so 190 of 255 is about 0.745.
    EXPECT_NEAR(ui->_panelPopup->GetAlpha(), 190.0f / 255.0f, 1e-5);
    ui->FadeInPanel();
    // One frame into the new fade the alpha must be close to 0; carrying on from the first fade
    // would leave it near 0.745.
    Frame(1);
    EXPECT_LT(ui->_panelPopup->GetAlpha(), 0.1f) << "a second fade-in starts again from 0";
    Seconds(0.3f);
    ui->FadeOutPanel();
    Seconds(0.3f);
    EXPECT_FALSE(ui->_panelPopup->gameObject().activeSelf());
}

TEST_F(UIControllerTest, APressedButtonPopsAndClicksOnceButItsListenersRunEveryTime) {
    engine::AudioSystem::Install(*engine_, true);
    engine::SceneObject* so = scene().CreateObject("SoundManager");
    auto* sound = so->AddComponent<SoundManager>();
    sound->audioSource = so->AddComponent<engine::AudioSource>()->ref<engine::AudioSource>();
    sound->mainButton = engine::AudioClip::Load("Sounds/button_click");
    ASSERT_NE(sound->mainButton, nullptr);
    engine::SceneObject* o = scene().CreateObject("Play");
    o->AddComponent<engine::ui::RectTransform>();
    auto* button = o->AddComponent<BaseButton>();
    Frame(1);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Cleared just before the clicks, so the total number of events can be compared with 1.
    engine::AudioSystem::Current()->backend().record().Clear();
    button->OnPointerClick({});
    // Two frames, about 0.03 s at 60 a second, keep the second click inside the first one's 0.1 s.
    // The listener still runs for it; the sound and the pop do not start again.
    Frame(2);
    button->OnPointerClick({});  // within 0.1 s
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(engine::AudioSystem::Current()->backend().record().events().size(), 1u) << "one click sound";
    EXPECT_TRUE(button->isAnimRun());
    Seconds(0.2f);
    EXPECT_FALSE(button->isAnimRun());
    EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-5) << "back to its own scale";
}

TEST_F(UIControllerTest, AToggleShowsOneSetOfObjectsOrTheOther) {
    engine::SceneObject* t = scene().CreateObject("Tab");
    t->AddComponent<engine::ui::RectTransform>();
    auto* toggle = t->AddComponent<engine::ui::Toggle>();
    auto* ui2 = t->AddComponent<UIToggle>();
    engine::SceneObject* on = scene().CreateObject("On");
    engine::SceneObject* off = scene().CreateObject("Off");
    ui2->_toggle = toggle->ref<engine::ui::Toggle>();
    ui2->_objsOn = {on->ref()};
    ui2->_objsOff = {off->ref()};
    // Passes a change of the toggle's value on to UIToggle, a link this bare object would
    // otherwise lack.
    toggle->onValueChanged.AddListener([&](bool) { ui2->OnToggleChange(); });
    // Both objects are checked after each switch, so a version that only showed one set without
    // hiding the other would fail.
    ui2->IsOn(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    ui2->IsOn(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}
