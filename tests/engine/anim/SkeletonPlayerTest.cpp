// The skeleton player through the frame loop: tracks looping and once, queued
// animations, skins and slot attachments, track time, time scale and alpha.
#include <gmock/gmock.h>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SkeletonAnimation;

// These tests play the Hero fixture in the frame loop and look at what comes out: bone positions,
// draw items, callbacks and track times. Hero builds a ready player, Frame steps the loop by 1/60
// s each, and Bone and Sprites read the resulting pose. Expected numbers follow from the fixture's
// keys and from the object standing at x 10. The skeleton cache and the game's time scale are
// global, so SetUp empties the one and TearDown resets the other.
class SkeletonPlayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SkeletonData::ClearCache();
    }
    void TearDown() override {
        // One test stops game time; left at 0, the scale would freeze whatever test runs next.
        engine::Time::setTimeScale(1);
        EngineTest::TearDown();
    }

    // A hero standing at (10, 0).
    SkeletonAnimation* Hero(const std::string& animation = "", bool loop = true) {
        engine::SceneObject* o = scene().CreateObject("Hero");
        o->transform().setLocalPosition({10, 0, 0});
        auto* p = o->AddComponent<SkeletonAnimation>();
        // The fields are filled in before Initialize, which loads the data and applies the skin
        // and the animation. Calling it here gives tests a pose before the first frame.
        p->skeletonData = "Skeletons/Hero";
        p->initialSkin = "normal";
        p->animationName = animation;
        p->loop = loop;
        EXPECT_TRUE(p->Initialize());
        return p;
    }
    // Dereferences an optional, so the bone must exist; an unknown name gives an empty one.
    static engine::Vec3 Bone(SkeletonAnimation* p, const std::string& bone) { return *p->BoneWorldPosition(bone); }
    static std::size_t Warnings() { return engine::Log::CountAt(engine::LogLevel::Warning); }
    // Lists the sprites in drawing order, back to front; slots without an attachment do not
    // appear.
    static std::vector<std::string> Sprites(SkeletonAnimation* p) {
        std::vector<engine::SkeletonDrawItem> items;
        p->CollectDrawItems(items);
        std::vector<std::string> out;
        for (auto& i : items) out.push_back(i.attachment->sprite);
        return out;
    }
};

// Body bone keyed 0 -> 2 -> 0 on x over one second; the object's position and
// the bone's setup offset (y 1) carry into the world position.
TEST_F(SkeletonPlayerTest, LoopingTrackPosesBonesAtChosenTimesAndWraps) {
    SkeletonAnimation* hero = Hero("walk", true);
    EXPECT_NEAR(Bone(hero, "body").x, 10, 1e-4) << "posed at time 0 as soon as it loads";
    struct Case {
        int frames;  // frames stepped from the start
        float bodyX;
    };
    int stepped = 0;
    // Frame counts are measured from the start, so each round steps only the difference. Frame 45
    // is 0.75 s, on the way back, hence 10 + 1 = 11. Frame 75 is 1.25 s, which wraps to 0.25 s and
    // gives 11 again; frame 90 wraps to 0.5 s, the peak at 12.
    for (const Case c : {Case{15, 11}, Case{30, 12}, Case{45, 11}, Case{75, 11}, Case{90, 12}}) {
        Frame(c.frames - stepped);
        stepped = c.frames;
        SCOPED_TRACE(c.frames);
        const engine::Vec3 body = Bone(hero, "body");
        EXPECT_NEAR(body.x, c.bodyX, 1e-3);
        EXPECT_NEAR(body.y, 1, 1e-4);
        // The head rides on the body: one unit above it.
        EXPECT_NEAR(Bone(hero, "head").x, c.bodyX, 1e-3);
        EXPECT_NEAR(Bone(hero, "head").y, 2, 1e-4);
    }
}

TEST_F(SkeletonPlayerTest, ParentRotationAndScaleCarryToChildren) {
    SkeletonAnimation* hero = Hero("wave", true);
    Frame(30);  // half way: body turned 45 degrees, scaled 1.5
    const engine::Vec3 body = Bone(hero, "body"), head = Bone(hero, "head");
    const float r = 45 * engine::kDeg2Rad;
    // The head sits one unit up the body's own y axis. Scaled by 1.5 and turned 45 degrees
    // anticlockwise, that offset becomes about (-1.06, 1.06).
    EXPECT_NEAR(head.x - body.x, -1.5f * std::sin(r), 1e-3);
    EXPECT_NEAR(head.y - body.y, 1.5f * std::cos(r), 1e-3);
    EXPECT_NEAR(hero->skeleton()->FindBone("head")->worldRotation(), 45, 1e-2);
    // Drawing maps an attachment's box through the object's matrix: the head
    // sprite's centre sits half a unit along the turned head.
    std::vector<engine::SkeletonDrawItem> items;
    hero->CollectDrawItems(items);
    // An item's transform is relative to the skeleton, so the object's matrix goes on the left.
    // The head is the last item because it is drawn in front. Its half unit is scaled by 1.5 too,
    // which gives the 0.75 below.
    const engine::Mat4 world = hero->transform().localToWorldMatrix() * items.back().transform.ToMat4();
    const engine::Vec3 centre = world.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(centre.x - head.x, -0.75f * std::sin(r), 1e-3);
    EXPECT_NEAR(centre.y - head.y, 0.75f * std::cos(r), 1e-3);
    Frame(30);  // keys end at 1 s; the animation runs to 2 s holding the last key
    // At 1 s the body is turned 90 degrees and scaled 2, so the head lies two units to the left.
    EXPECT_NEAR(Bone(hero, "head").x - Bone(hero, "body").x, -2, 1e-3);
}

TEST_F(SkeletonPlayerTest, CompletionIsReportedOnceForOneShotAndEveryLoopForLooping) {
    SkeletonAnimation* hero = Hero();
    int jumpDone = 0, walkLoops = 0, stateCompletes = 0;
    // The state's listener hears the completions of both tracks, in addition to the listener on
    // each entry: one jump and three walk loops make the 4 below.
    hero->state()->onComplete = [&](engine::TrackEntry&) { ++stateCompletes; };
    auto jump = hero->SetAnimation(0, "jump", false);
    jump->onComplete = [&](engine::TrackEntry& e) {
        EXPECT_EQ(e.animationName(), "jump");
        ++jumpDone;
    };
    // A second track plays beside the first, so the jump is not replaced.
    auto walk = hero->SetAnimation(1, "walk", true);
    walk->onComplete = [&](engine::TrackEntry&) { ++walkLoops; };

    // The jump lasts 0.5 s, which is 30 frames. Stopping at 29 and then at 31 keeps rounding in
    // the summed frame times from deciding the result.
    Frame(29);
    EXPECT_EQ(jumpDone, 0);
    Frame(2);
    EXPECT_EQ(jumpDone, 1);
    EXPECT_TRUE(jump->IsComplete());
    Frame(150);  // 3 s in all
    EXPECT_EQ(jumpDone, 1) << "a one-shot reports its end once";
    EXPECT_EQ(walkLoops, 3) << "a looping track reports every loop";
    EXPECT_EQ(stateCompletes, 4);
    EXPECT_NEAR(Bone(hero, "root").y, 2, 1e-4) << "a finished one-shot holds its last frame";
    // With nothing queued behind it, a finished entry stays the current one.
    EXPECT_EQ(hero->GetCurrent(0), jump.get());
}

TEST_F(SkeletonPlayerTest, SteppedKeysHoldUntilTheNextKey) {
    SkeletonAnimation* hero = Hero("jump", false);
    Frame(6);  // 0.1 s: linear towards 1 at 0.25 s
    // 0.1 s of the 0.25 s between the keys is 0.4 of the way from 0 to 1.
    EXPECT_NEAR(Bone(hero, "root").y, 0.4f, 1e-3);
    Frame(18);  // 0.4 s: the 0.25 s key is stepped
    EXPECT_NEAR(Bone(hero, "root").y, 1, 1e-4);
}

TEST_F(SkeletonPlayerTest, QueuedAnimationFollowsAndReplacingEndsTheCurrentOne) {
    SkeletonAnimation* hero = Hero();
    std::vector<std::string> journal;
    auto note = [&](const char* what) {
        // Captures `what` by copy, because the parameter is gone once note returns, and the
        // journal by reference, so that all listeners write to the same list in the order they
        // fire.
        return
            [&journal, what](engine::TrackEntry& e) { journal.push_back(std::string(what) + " " + e.animationName()); };
    };
    auto jump = hero->SetAnimation(0, "jump", false);
    jump->onEnd = note("end");
    // Queued without a delay, the walk waits for the jump to finish at 0.5 s. The end of the old
    // entry is reported before the start of the new one.
    auto walk = hero->AddAnimation(0, "walk", true);
    walk->onStart = note("start");
    Frame(33);  // 0.55 s: walk started 0.05 s ago
    EXPECT_THAT(journal, testing::ElementsAre("end jump", "start walk"));
    EXPECT_EQ(hero->GetCurrent(0), walk.get());
    EXPECT_NEAR(walk->TrackTime(), 0.05f, 1e-3) << "the time left over goes to the next one";
    EXPECT_NEAR(Bone(hero, "root").y, 0, 1e-4) << "bones no animation keys rest in their setup pose";

    walk->onEnd = note("end");
    hero->SetAnimation(0, "wave", true);
    // Replacing an entry reports its end at once, without waiting for a frame.
    EXPECT_EQ(journal.back(), "end walk");
    hero->ClearTracks();
    EXPECT_EQ(hero->GetCurrent(0), nullptr);
    // Clearing removes the entries; this frame then has no track to apply, and the body is at its
    // setup position.
    Frame();
    EXPECT_NEAR(Bone(hero, "body").x, 10, 1e-4);
}

TEST_F(SkeletonPlayerTest, ListenerMaySetTheNextAnimation) {
    SkeletonAnimation* hero = Hero();
    auto jump = hero->SetAnimation(0, "jump", false);
    // The listener replaces the very entry that is calling it, so the player has to cope with a
    // track that changes in the middle of its update.
    jump->onComplete = [hero](engine::TrackEntry&) { hero->SetAnimation(0, "walk", true); };
    Frame(31);
    ASSERT_NE(hero->GetCurrent(0), nullptr);
    EXPECT_EQ(hero->GetCurrent(0)->animationName(), "walk");
}

TEST_F(SkeletonPlayerTest, TrackTimeCanBeSetWithoutReportingSkippedLoops) {
    SkeletonAnimation* hero = Hero();
    int loops = 0;
    auto walk = hero->SetAnimation(0, "walk", true);
    walk->onComplete = [&](engine::TrackEntry&) { ++loops; };
    // 5.75 s wraps to 0.75 s, where the body is on its way back at 10 + 1. The five loops jumped
    // over are not counted.
    walk->SetTrackTime(5.75f);
    // Applies the new time to the bones without moving time on.
    hero->UpdatePose();
    EXPECT_NEAR(walk->AnimationTime(), 0.75f, 1e-4);
    EXPECT_NEAR(Bone(hero, "body").x, 11, 1e-3);
    Frame();
    EXPECT_EQ(loops, 0);
    // With the frame before, 16 frames add about 0.27 s, so the track passes 6 s and reports
    // exactly one loop.
    Frame(15);
    EXPECT_EQ(loops, 1);

    int jumps = 0;
    auto jump = hero->SetAnimation(0, "jump", false);
    jump->onComplete = [&](engine::TrackEntry&) { ++jumps; };
    jump->SetTrackTime(3);  // past the end of a one-shot: it has still reached its end
    Frame();
    EXPECT_EQ(jumps, 1);
    // Setting the time back also makes the entry ready to report its end again, so the count goes
    // from 1 to 2.
    jump->SetTrackTime(0);  // rewound, it plays to its end again
    Frame(31);
    EXPECT_EQ(jumps, 2);
}

TEST_F(SkeletonPlayerTest, TimeScalesAndDisabledPlayers) {
    SkeletonAnimation* hero = Hero("walk", true);
    auto* walk = hero->GetCurrent(0);
    hero->timeScale = 2;
    Frame(6);
    // Six frames are 0.1 s, doubled by the player's scale.
    EXPECT_NEAR(walk->TrackTime(), 0.2f, 1e-4);
    // The scales multiply: 2 x 0.5 = 1, so the next six frames add a plain 0.1 s to reach 0.3.
    walk->timeScale = 0.5f;
    Frame(6);
    EXPECT_NEAR(walk->TrackTime(), 0.3f, 1e-4);
    engine::Time::setTimeScale(0);
    Frame(6);
    EXPECT_NEAR(walk->TrackTime(), 0.3f, 1e-4) << "game time stopped";
    engine::Time::setTimeScale(1);
    // The two switches are tried one at a time: first a disabled component on an active object,
    // then an enabled component on an inactive one. The time must stand still through both.
    hero->setEnabled(false);
    Frame(6);
    hero->gameObject().SetActive(false);
    hero->setEnabled(true);
    Frame(6);
    EXPECT_NEAR(walk->TrackTime(), 0.3f, 1e-4) << "disabled or inactive players stand still";
}

TEST_F(SkeletonPlayerTest, SkinsDecideWhatSlotsShow) {
    SkeletonAnimation* hero = Hero();
    EXPECT_EQ(hero->skinName(), "normal");
    // Back to front: the arm is ordered behind the body; the hat slot starts empty.
    EXPECT_THAT(Sprites(hero),
                testing::ElementsAre("Skeletons/Hero/arm", "Skeletons/Hero/body", "Skeletons/Hero/head"));
    EXPECT_TRUE(hero->SetSkin("blue"));
    EXPECT_THAT(Sprites(hero), testing::Contains("Skeletons/Hero/body-blue"));
    EXPECT_TRUE(hero->SetSkin("skin-none"));
    EXPECT_THAT(Sprites(hero), testing::ElementsAre("Skeletons/Hero/arm", "Skeletons/Hero/head"))
        << "a skin without a body shows none; the default skin still gives head and arm";
    EXPECT_TRUE(hero->SetSkin("normal"));
    EXPECT_THAT(Sprites(hero), testing::Contains("Skeletons/Hero/body"));
}

TEST_F(SkeletonPlayerTest, SlotAttachmentIsSetAndCleared) {
    SkeletonAnimation* hero = Hero("walk", true);
    // The attachment comes from the default skin, which is why it can still be found by name after
    // the change to "blue" below.
    EXPECT_TRUE(hero->SetAttachment("hair-item", "hair/shop/hat2"));
    Frame(10);  // an animation that does not key the slot leaves it alone
    EXPECT_EQ(hero->FindSlot("hair-item")->attachmentName, "hair/shop/hat2");
    EXPECT_THAT(Sprites(hero), testing::ElementsAre("Skeletons/Hero/arm", "Skeletons/Hero/body", "Skeletons/Hero/head",
                                                    "Skeletons/Hero/hat2"));
    EXPECT_TRUE(hero->SetSkin("blue"));
    EXPECT_EQ(hero->FindSlot("hair-item")->attachment->sprite, "Skeletons/Hero/hat2")
        << "the hat outlives a skin change";
    // An empty name is a valid request: it empties the slot and still returns true.
    EXPECT_TRUE(hero->SetAttachment("hair-item", ""));
    EXPECT_EQ(hero->FindSlot("hair-item")->attachment, nullptr);
    EXPECT_THAT(Sprites(hero), testing::Not(testing::Contains("Skeletons/Hero/hat2")));
}

TEST_F(SkeletonPlayerTest, SlotKeysChangeColourAndAttachment) {
    SkeletonAnimation* hero = Hero("blink", false);
    hero->SetAlpha(0.5f);
    // The head's own alpha is 0.5 here; times the skeleton's 0.5 that makes 0.25. The body is not
    // faded by the animation and keeps 0.5.
    Frame(15);  // 0.25 s: head alpha half way from 1 to 0
    std::vector<engine::SkeletonDrawItem> items;
    hero->CollectDrawItems(items);
    // Three items, since the hat slot is empty. The indices used below depend on this.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].attachment->sprite, "Skeletons/Hero/head");
    EXPECT_NEAR(items[2].color.a, 0.25f, 1e-3) << "skeleton alpha times slot alpha";
    EXPECT_NEAR(items[1].color.a, 0.5f, 1e-4);
    Frame(12);  // 0.45 s: the head is keyed away at 0.4 s
    EXPECT_EQ(hero->FindSlot("head")->attachment, nullptr);
}

TEST_F(SkeletonPlayerTest, MissingNamesWarnAndChangeNothing) {
    SkeletonAnimation* hero = Hero("walk", true);
    // Gives the slot something to lose, so a failed call that emptied it would be caught.
    hero->SetAttachment("hair-item", "hair/shop/hat1");
    auto* walk = hero->GetCurrent(0);
    struct Case {
        const char* what;
        std::function<bool()> call;  // true when the call claimed success
    };
    // Each call is reduced to whether it claimed success, which lets one loop check lookups,
    // setters and track calls alike. All of them share one hero, so a change made by any call
    // would also show in the cases after it.
    const std::vector<Case> cases = {
        {"animation", [&] { return hero->SetAnimation(0, "fly", false) != nullptr; }},
        {"queued animation", [&] { return hero->AddAnimation(0, "fly", false) != nullptr; }},
        {"track", [&] { return hero->SetAnimation(-1, "walk", false) != nullptr; }},
        {"skin", [&] { return hero->SetSkin("gold"); }},
        {"slot", [&] { return hero->SetAttachment("tail", "hair/shop/hat2"); }},
        {"attachment", [&] { return hero->SetAttachment("hair-item", "hair/shop/hat9"); }},
        {"slot lookup", [&] { return hero->FindSlot("tail") != nullptr; }},
        {"bone lookup", [&] { return hero->BoneWorldPosition("tail").has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Warnings();
        EXPECT_FALSE(c.call());
        // Exactly one warning per call: neither silence nor a repeat passes.
        EXPECT_EQ(Warnings(), before + 1);
        // Compares the entry itself, so restarting the same animation in a new entry would fail
        // too.
        EXPECT_EQ(hero->GetCurrent(0), walk);
        EXPECT_EQ(hero->skinName(), "normal");
        EXPECT_EQ(hero->skeleton()->FindSlot("hair-item")->attachmentName, "hair/shop/hat1");
    }
    // Relies on the bone lookup being the last case; a case added after it would change the last
    // log line.
    EXPECT_EQ(engine::Log::All().back().text, "Skeleton 'Skeletons/Hero' has no bone 'tail'");
}

TEST_F(SkeletonPlayerTest, AlphaSetBeforeTheObjectIsActiveIsKept) {
    engine::SceneObject* pose = scene().CreateObject("Pose");
    pose->SetActive(false);
    auto* hero = pose->AddComponent<SkeletonAnimation>();
    hero->skeletonData = "Skeletons/Hero";
    // Set before anything has loaded the skeleton, so the player has to store the value and pass
    // it on when the skeleton is made. From then on SetAlpha reaches the skeleton at once, as the
    // last check shows.
    hero->SetAlpha(0);
    EXPECT_EQ(hero->GetAlpha(), 0);
    pose->SetActive(true);
    Frame();
    EXPECT_EQ(hero->skeleton()->color.a, 0);
    hero->SetAlpha(1);
    EXPECT_EQ(hero->skeleton()->color.a, 1);
}

TEST_F(SkeletonPlayerTest, TemplatesConfigureBothPlayers) {
    const engine::Json tree = engine::Json::parse(R"({
        "name": "Room",
        "children": [
          { "name": "Pet", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Skeletons/Hero",
              "initialSkin": "blue", "animationName": "jump", "loop": false, "timeScale": 2, "order": 7,
              "color": [1, 1, 1, 0.5] } ] },
          { "name": "Chest", "components": [ { "type": "SkeletonGraphic", "skeletonData": "Skeletons/Hero",
              "animationName": "walk" } ] }
        ]
    })");
    std::string error;
    auto built = engine::Templates::BuildFromJson(tree, "Room.json", &error);
    ASSERT_NE(built, nullptr) << error;
    // The built tree is not part of the scene until it is attached, and the frames below only run
    // objects in the scene.
    engine::SceneObject* room = scene().Attach(built);
    auto* pet = room->FindChild("Pet")->GetComponent<SkeletonAnimation>();
    auto* chest = room->FindChild("Chest")->GetComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(pet && chest);
    EXPECT_EQ(pet->order, 7);
    EXPECT_EQ(pet->skinName(), "blue");
    // The fourth number of the template's colour is the alpha that GetAlpha returns.
    EXPECT_EQ(pet->GetAlpha(), 0.5f);
    // 16 frames are about 0.267 s, and at double speed 0.533 s, just past the jump's 0.5 s.
    Frame(16);  // over a quarter second at double speed: the half-second jump is over
    EXPECT_TRUE(pet->GetCurrent(0)->IsComplete());
    // The template leaves out "loop" and "timeScale" for the chest, so this and the next check pin
    // the defaults: looping, at normal speed.
    EXPECT_TRUE(chest->GetCurrent(0)->loop);
    EXPECT_NEAR(chest->GetCurrent(0)->TrackTime(), 16 / 60.0f, 1e-4);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
