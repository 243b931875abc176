// The anger bar's gifts and fill through a cycle of four first wins, the
// reset after its reward popup, and the counts a launch can find stored.
#include "game/rewards/anger/AngryProgression.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/SectionSettings.h"
#include "tests/support/GameFixture.h"

namespace {

class AngryProgressionTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::TweenSystem::Install(*engine_);
        engine::SkeletonData::ClearCache();
        bar = scene().CreateObject("AngerBar")->AddComponent<AngryProgression>();
        fill = scene().CreateObject("Fill")->AddComponent<engine::ui::Image>();
        fill->type = engine::ui::ImageType::Filled;
        fill->fillAmount = 0;
        bar->_angryFillImage = fill->ref<engine::ui::Image>();
        for (int point = 0; point < 4; ++point) {
            engine::SceneObject* o = scene().CreateObject("Gift" + std::to_string(point + 1));
            auto* gift = o->AddComponent<engine::SkeletonGraphic>();
            gift->skeletonData = "Skeletons/AngerGift";
            gift->animationName = "off";
            auto* marker = o->AddComponent<TrophyAngry>();
            marker->_giftSkeleton = gift->ref<engine::SkeletonGraphic>();
            marker->Point = point;
            bar->Angries.push_back(marker->ref<TrophyAngry>());
            gifts.push_back(gift);
        }
        Frame();
    }
    // The win popup's step: its point (if any) is stored, then the bar updates.
    void Win(int storedCount) {
        SectionSettings::AmountAngryWinLevel(storedCount);
        bar->UpdateAngry();
        Seconds(1.6f);
    }
    // "1" for a lit gift, "0" for one that is off, first to fourth.
    std::string Lit() {
        std::string out;
        for (engine::SkeletonGraphic* g : gifts) {
            auto* t = g->GetCurrent(0);
            out += t && t->animation().name == "on" ? '1' : '0';
        }
        return out;
    }

    AngryProgression* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    std::vector<engine::SkeletonGraphic*> gifts;
};

TEST_F(AngryProgressionTest, ACycleOfFourLightsTheGiftsInTurnAndTheResetStartsOver) {
    struct Step {
        int count;  // -1: the reward popup resets the bar
        const char* lit;
        float fill;
        bool hasShow;
    };
    const Step steps[] = {
        {1, "1000", 0.25f, false}, {2, "1100", 0.5f, false}, {3, "1110", 0.75f, false}, {4, "1111", 1, true},
        {-1, "0000", 0, true},
        // Won again in the same cycle: the bar and its gifts stay as the reset left them.
        {4, "0000", 0, true},
        {5, "1000", 0.25f, false}, {6, "1100", 0.5f, false},
        // A passed level won again: no point, the same picture.
        {6, "1100", 0.5f, false}, {7, "1110", 0.75f, false}, {8, "1111", 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        if (s.count < 0) {
            bar->ResetSprite();
            Seconds(1.6f);
        } else {
            Win(s.count);
            EXPECT_EQ(bar->AmountFill, s.count % 4);
        }
        EXPECT_EQ(Lit(), s.lit);
        EXPECT_NEAR(fill->fillAmount, s.fill, 1e-4f);
        EXPECT_EQ(bar->hasShow, s.hasShow);
    }
}

TEST_F(AngryProgressionTest, TheFillTakesOneAndAHalfSeconds) {
    SectionSettings::AmountAngryWinLevel(2);
    bar->UpdateAngry();
    Seconds(0.75f);
    EXPECT_GT(fill->fillAmount, 0.05f);
    EXPECT_LT(fill->fillAmount, 0.49f);
    Seconds(0.8f);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-4f);
}

// What a launch may find: a multiple of four not yet shown in this run is a
// full bar; before the first point ever the bar is empty, not full.
TEST_F(AngryProgressionTest, AStoredCountIsShownAsItsPlaceInTheCycle) {
    struct Case {
        int count;
        const char* lit;
        float fill;
    };
    for (const Case& c : {Case{0, "0000", 0}, Case{8, "1111", 1}, Case{6, "1100", 0.5f}, Case{13, "1000", 0.25f}}) {
        SCOPED_TRACE(c.count);
        bar->hasShow = false;
        bar->ResetSprite();
        Seconds(1.6f);
        Win(c.count);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_NEAR(fill->fillAmount, c.fill, 1e-4f);
    }
}

}  // namespace
