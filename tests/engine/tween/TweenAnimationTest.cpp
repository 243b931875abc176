// The tween animation component, loaded from a template: autoplay, restart by
// id from an event list, replay when enabled again, its on-complete event
// list, fade and fill targets, and what happens when its object goes.
#include <gmock/gmock.h>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/engine/tween/TweenFixture.h"

// Serves as both fade and fill target, with its values in described fields so that the menu
// template can set them and the tests can read them.
class TweenTestGraphic : public engine::Component, public engine::AlphaTarget, public engine::FillTarget {
public:
    float alpha = 1, fill = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
    static void Describe(engine::TypeInfo<TweenTestGraphic>& t) {
        t.Field("alpha", &TweenTestGraphic::alpha).Field("fill", &TweenTestGraphic::fill);
    }
};
ENGINE_COMPONENT(TweenTestGraphic);

// Lives on the menu's root. Count is registered by name so an event list can call it, which lets
// the tests count completions; onFire lets a test invoke a list from the template by hand.
class TweenTestCounter : public engine::Component {
public:
    int count = 0;
    engine::EventList onFire;
    void Count() { ++count; }
    static void Describe(engine::TypeInfo<TweenTestCounter>& t) {
        t.Field("onFire", &TweenTestCounter::onFire).Method("Count", &TweenTestCounter::Count);
    }
};
ENGINE_COMPONENT(TweenTestCounter);

namespace {

using engine::TweenAnimation;
using engine::Vec3;

class TweenAnimationTest : public testsupport::TweenTest {
protected:
    engine::SceneObject* menu = nullptr;
    void SetUp() override {
        // The base set-up installs the tween system, and has to come first because the menu's
        // animations need it as soon as they play.
        TweenTest::SetUp();
        menu = engine::Templates::Instantiate(scene(), "Fixtures/Tween/Menu");
        ASSERT_NE(menu, nullptr) << engine::Log::All().back().text;
    }
    // Dereferences the result directly, so the name must exist. Once a child has been destroyed,
    // ask menu->FindChild instead, which can answer null.
    engine::SceneObject& Child(const char* name) { return *menu->FindChild(name); }
    // One object may carry several animations, so the id picks between them. The default matches
    // an animation with an empty id, and null comes back when none matches.
    TweenAnimation* Animation(const char* object, const char* id = "") {
        for (auto* a : Child(object).GetComponents<TweenAnimation>())
            if (a->id == id) return a;
        return nullptr;
    }
    TweenTestCounter& counter() { return *menu->GetComponent<TweenTestCounter>(); }
};

TEST_F(TweenAnimationTest, FieldsLoadFromTheTemplate) {
    TweenAnimation* out = Animation("Setting", "Out");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind, engine::TweenAnimationKind::LocalMove);
    EXPECT_EQ(out->endValue.value, (Vec3{0, 3, 0}));
    EXPECT_FLOAT_EQ(out->duration, 0.5f);
    EXPECT_EQ(out->ease, engine::Ease::Linear);
    EXPECT_FALSE(out->autoPlay);
    // Used for the defaults: out-quad, 1 s, one loop, auto-play and auto-kill.
    TweenAnimation* bare = Animation("Bare");
    EXPECT_EQ(bare->ease, engine::Ease::OutQuad) << "the default ease";
    EXPECT_FLOAT_EQ(bare->duration, 1.0f);
    EXPECT_EQ(bare->loops, 1);
    EXPECT_TRUE(bare->autoPlay);
    EXPECT_TRUE(bare->autoKill);
    EXPECT_EQ(Animation("Panel")->curve.keys().size(), 2u);
    EXPECT_EQ(Animation("Spinner")->loopType, engine::LoopType::Yoyo);
}

TEST_F(TweenAnimationTest, AutoPlayedOnesRunAndTheirOnCompleteEventListRuns) {
    // Half way, the ball is between 1 and 3, the bar between 0.2 and 1, and the spinner is at the
    // far end of its yoyo.
    Seconds(0.5f);
    EXPECT_NEAR(Child("Ball").transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Child("Bar").GetComponent<TweenTestGraphic>()->fill, 0.6f, 1e-3f);
    EXPECT_NEAR(Child("Spinner").transform().localEulerAngles().z, 90.0f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Child("Ball").transform().position().x, 3.0f);
    EXPECT_EQ(counter().count, 1);
    EXPECT_NEAR(Child("Spinner").transform().localEulerAngles().z, 0.0f, 1e-3f) << "yoyo back";
    EXPECT_EQ(Child("Setting").transform().localPosition(), (Vec3{0, 0, 0})) << "not auto-played";
    // A further second shows that the event list ran once and is not repeated after the end.
    Seconds(1);
    EXPECT_EQ(counter().count, 1);
}

TEST_F(TweenAnimationTest, AFadeWithACurveAndADelay) {
    auto* g = Child("Panel").GetComponent<TweenTestGraphic>();
    // Frame 14 is still inside the 0.25 s delay. Frame 30 is 0.25 s past it, which is half of the
    // fade, and the fade ends at 0.75 s.
    Frame(14);
    EXPECT_FLOAT_EQ(g->alpha, 0.0f);
    Frame(16);
    EXPECT_NEAR(g->alpha, 0.75f, 1e-3f);  // the curve's bulge at half time
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(g->alpha, 1.0f);
}

TEST_F(TweenAnimationTest, UnscaledOnesIgnoreTheTimeScale) {
    // With scaled time stopped the ball must stay at its start, while the spinner's unscaled scale
    // animation still reaches its end.
    engine::Time::setTimeScale(0);
    Seconds(0.5f);
    EXPECT_EQ(Child("Spinner").transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(Child("Ball").transform().position(), (Vec3{1, 0, 0}));
    // The scale is a static setting and not part of this menu, so it is put back.
    engine::Time::setTimeScale(1);
}

TEST_F(TweenAnimationTest, RestartByIdFromAnEventListPlaysOnlyThatAnimation) {
    engine::Transform& setting = Child("Setting").transform();
    Frame(1);
    // "Out" runs linearly from 0 to 3 in 0.5 s, so y is 1.5 after 0.25 s. "In" on the same object
    // must not start with it.
    counter().onFire.Invoke();  // "TweenAnimation.RestartById" with "Out"
    Seconds(0.25f);
    EXPECT_NEAR(setting.localPosition().y, 1.5f, 1e-3f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(setting.localPosition().y, 3.0f);
    Animation("Setting", "In")->RestartById("In");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(setting.localPosition().y, 0.0f);
    // Restarting "Out" again plays it from where it first started.
    setting.setLocalPosition({0, -5, 0});
    // Called on the "In" component but meant for "Out": the id decides which animation on the
    // object plays. The start value is written at once, so the next check needs no frame.
    Animation("Setting", "In")->RestartById("Out");
    EXPECT_FLOAT_EQ(setting.localPosition().y, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(setting.localPosition().y, 3.0f);
}

TEST_F(TweenAnimationTest, ADisabledOnePlaysFromTheStartWhenEnabledAgain) {
    // As a tap component does: disable it before it first moves, enable it to play it.
    TweenAnimation* ball = Animation("Ball");
    engine::Transform& t = Child("Ball").transform();
    // No frame has run yet, so the ball has not left x = 1, and its completion must not be counted
    // while it is disabled.
    ball->setEnabled(false);
    Seconds(2);
    EXPECT_EQ(t.position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(counter().count, 0);

    ball->setEnabled(true);
    Seconds(0.5f);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
    ball->setEnabled(false);  // stops where it is
    Seconds(1);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
    EXPECT_EQ(counter().count, 0);

    ball->setEnabled(true);  // from the very start again, not from where it stopped
    // Checked before any frame, because enabling puts the object back at its start immediately.
    EXPECT_EQ(t.position(), (Vec3{1, 0, 0}));
    Seconds(1);
    EXPECT_FLOAT_EQ(t.position().x, 3.0f);
    EXPECT_EQ(counter().count, 1);

    // Its object deactivated and activated again: it plays once more.
    Child("Ball").SetActive(false);
    // By now the animation has finished, so this also shows that activation replays a completed
    // one and runs its event list a second time.
    Child("Ball").SetActive(true);
    Seconds(1);
    EXPECT_FLOAT_EQ(t.position().x, 3.0f);
    EXPECT_EQ(counter().count, 2);
}

TEST_F(TweenAnimationTest, PauseRewindPlayAndComplete) {
    TweenAnimation* bar = Animation("Bar");
    auto* g = Child("Bar").GetComponent<TweenTestGraphic>();
    Seconds(0.5f);
    // The bar covers 0.8 in 1 s, from 0.2 to 1. Half a second gives 0.6, the pause holds it there,
    // and 0.25 s more of play gives 0.8.
    bar->Pause();
    EXPECT_FALSE(bar->IsPlaying());
    Seconds(0.5f);
    EXPECT_NEAR(g->fill, 0.6f, 1e-3f);
    bar->Play();
    Seconds(0.25f);
    EXPECT_NEAR(g->fill, 0.8f, 1e-3f);
    // Rewind goes back to the start and leaves the animation paused; the half second that follows
    // changes nothing until Play is called.
    bar->Rewind();
    EXPECT_FLOAT_EQ(g->fill, 0.2f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(g->fill, 0.2f);
    bar->Play();
    Seconds(0.5f);
    EXPECT_NEAR(g->fill, 0.6f, 1e-3f);
    // Jumps from half way straight to the end value, without another frame.
    bar->Complete();
    EXPECT_FLOAT_EQ(g->fill, 1.0f);
    EXPECT_FALSE(bar->IsPlaying());
}

TEST_F(TweenAnimationTest, AFadeWithNothingToFadeWarnsAndDoesNothing) {
    // The warning is already in the log when the test body begins, so the search runs before any
    // call here. It looks for the object's path, which the message must contain.
    const bool warned = [] {
        for (const auto& l : engine::Log::All())
            if (l.level == engine::LogLevel::Warning && l.text.find("Menu/Bare") != std::string::npos) return true;
        return false;
    }();
    EXPECT_TRUE(warned);
    // Restarting it is allowed but leaves nothing playing, and it logs no error.
    Animation("Bare")->Restart();
    Seconds(1);
    EXPECT_FALSE(Animation("Bare")->IsPlaying());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TweenAnimationTest, ItsObjectDestroyedMidwayEndsItQuietly) {
    Seconds(0.5f);
    // The ball would have finished at 1 s and raised the count. Destroyed at 0.5 s, it must never
    // reach its event list.
    scene().Destroy(&Child("Ball"));
    scene().Destroy(&Child("Bar"));
    Seconds(1);
    EXPECT_EQ(counter().count, 0);
    EXPECT_EQ(menu->FindChild("Ball"), nullptr);
}

TEST_F(TweenAnimationTest, ItsOnCompleteMayRestartIt) {
    // An animation whose end restarts itself loops through its event list.
    std::string error;
    auto tree = engine::Templates::BuildFromJson(engine::Json::parse(R"({
        "name": "Looper",
        "components": [
          { "type": "TweenAnimation", "kind": "LocalMove", "endValue": [1, 0, 0], "duration": 0.25, "ease": "Linear",
            "onComplete": [ { "target": "", "call": "TweenAnimation.Restart" } ] }
        ] })"),
                                                 "inline", &error);
    ASSERT_TRUE(tree) << error;
    engine::SceneObject* looper = scene().Attach(tree);
    Seconds(0.25f);
    // One lap is 15 frames, and 0.125 s is 7.5 frames. Whether that steps 7 or 8, x is 0.467 or
    // 0.533, and the tolerance of 0.05 accepts both.
    Seconds(0.125f);
    EXPECT_NEAR(looper->transform().localPosition().x, 0.5f, 0.05f);
    EXPECT_TRUE(looper->GetComponent<TweenAnimation>()->IsPlaying());
}

// Needs no engine fixture: only the building of the template is tested, and it must fail before
// there is any object.
TEST(TweenAnimationTemplate, BadValuesFailTheLoadWithTheirPlace) {
    // One bad field as JSON text, and a piece of the message that must explain it.
    struct Bad {
        const char* field;
        const char* reason;
    };
    // The curve case gives two keys at the same time, 0 and 0, where times have to increase.
    for (const Bad& b :
         {Bad{R"("ease": "OutWobble")", "OutWobble"}, Bad{R"("kind": "Spin")", "Spin"},
          Bad{R"("endValue": "far")", "a number, [x, y] or [x, y, z]"}, Bad{R"("curve": [[0, 1], [0, 2]])", "increase"},
          Bad{R"("loopType": "PingPong")", "PingPong"}}) {
        const std::string json =
            std::string(R"({ "name": "X", "components": [ { "type": "TweenAnimation", )") + b.field + " } ] }";
        std::string error;
        // The JSON comes from the string. The path passed here is the name the error must give as
        // its source.
        EXPECT_EQ(engine::Templates::BuildFromJson(engine::Json::parse(json), "Fixtures/X.json", &error), nullptr);
        EXPECT_THAT(error, testing::HasSubstr("Fixtures/X.json")) << b.field;
        // The error also has to lead to the component by its index, so that a bad value can be
        // found in a large template.
        EXPECT_THAT(error, testing::HasSubstr("/components/0/")) << b.field;
        EXPECT_THAT(error, testing::HasSubstr(b.reason)) << b.field;
    }
}

}  // namespace
