// The skeletons the game ships: what the levels, the shop and the hints ask of
// them, that each animation plays through quietly, and how they look drawn.
//
// With TAPSTORY_SKELETON_SHOTS=<folder> set, the drawing test also writes a
// PNG per animation and moment there (tools/skeleton_sheets.sh makes contact
// sheets of them).
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::SkeletonAnimation;

struct Required {
    const char* path;
    std::vector<std::string> animations;
    std::vector<std::string> skins;
    std::vector<std::string> slots;
};

const std::vector<Required>& Shipped() {
    static const std::vector<Required> list = {
        {"Skeletons/Pip",
         {"idle", "sleep", "happy", "sad", "scared", "surprised", "hug", "hide", "wave", "cough", "pointing"},
         {"default", "skin-none", "skin-blue", "skin-green"},
         {"hair-item", "eyes", "mouth", "handL", "handR"}},
        {"Skeletons/Bun", {"idle", "move", "lose", "munch", "hungry", "fire"}, {"default"}, {"eyes", "mouth"}},
        {"Skeletons/HintHand", {"tap", "be", "spread", "pinch"}, {"default"}, {"hand"}},
    };
    return list;
}

class ShippedSkeletonsTest : public testsupport::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
        engine::SkeletonData::ClearCache();
    }
    static std::size_t Warnings() { return engine::Log::CountAt(engine::LogLevel::Warning); }
    SkeletonAnimation* Player(const std::string& path, engine::Vec3 at = {0, 0, 0}) {
        auto* o = scene().CreateObject(path);
        o->transform().setLocalPosition(at);
        auto* p = o->AddComponent<SkeletonAnimation>();
        p->skeletonData = path;
        EXPECT_TRUE(p->Initialize());
        return p;
    }
};

TEST_F(ShippedSkeletonsTest, EachOffersWhatTheGameAsksFor) {
    for (const Required& r : Shipped()) {
        SCOPED_TRACE(r.path);
        auto data = engine::SkeletonData::Load(r.path);
        ASSERT_NE(data, nullptr);
        for (const std::string& a : r.animations) EXPECT_NE(data->FindAnimation(a), nullptr) << "animation " << a;
        for (const std::string& s : r.skins) EXPECT_NE(data->FindSkin(s), nullptr) << "skin " << s;
        for (const std::string& s : r.slots) EXPECT_GE(data->FindSlot(s), 0) << "slot " << s;
        for (const auto& a : data->animations) EXPECT_GT(a.duration, 0) << a.name;
    }
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(Warnings(), 0u);

    auto pip = engine::SkeletonData::Load("Skeletons/Pip");
    ASSERT_NE(pip, nullptr);
    const int hat = pip->FindSlot("hair-item");
    ASSERT_GE(hat, 0);
    EXPECT_EQ(pip->slots[static_cast<std::size_t>(hat)].attachment, "") << "no hat until the shop puts one on";
    EXPECT_EQ(pip->drawOrder.back(), hat) << "a hat sits over the hair";
    // A skin only changes the clothes: every part a bought skin draws is one the default skin has.
    const engine::SkinData* base = pip->defaultSkin();
    for (const std::string skin : {"skin-blue", "skin-green"}) {
        const engine::SkinData* s = pip->FindSkin(skin);
        ASSERT_NE(s, nullptr);
        std::size_t parts = 0;
        for (std::size_t slot = 0; slot < s->slots.size(); ++slot)
            for (const auto& [name, a] : s->slots[slot]) {
                ++parts;
                EXPECT_NE(base->Find(static_cast<int>(slot), name), nullptr) << skin << " " << name;
                EXPECT_THAT(a.sprite, testing::HasSubstr("/Skins/")) << skin << " " << name;
            }
        EXPECT_EQ(parts, 7u) << skin << ": torso, both upper arms, all four leg parts";
    }
    // The hint gestures are short enough to repeat while the hand moves.
    auto hand = engine::SkeletonData::Load("Skeletons/HintHand");
    ASSERT_NE(hand, nullptr);
    for (const auto& a : hand->animations) {
        EXPECT_GE(a.duration, 0.4f) << a.name;
        EXPECT_LE(a.duration, 0.8f) << a.name;
    }
}

// Every animation, with every skin, played once through its length in the
// frame loop, logs nothing; and one animation after another leaves nothing
// stuck: faces, hands and hidden parts come back.
TEST_F(ShippedSkeletonsTest, EveryAnimationPlaysThroughQuietlyAndLeavesNothingBehind) {
    for (const Required& r : Shipped()) {
        SCOPED_TRACE(r.path);
        auto* p = Player(r.path);
        std::vector<engine::SkeletonDrawItem> rest;
        p->SetAnimation(0, r.animations.front(), true);
        p->UpdatePose();
        p->CollectDrawItems(rest);
        for (const std::string& skin : r.skins) {
            ASSERT_TRUE(p->SetSkin(skin == "default" ? "" : skin));
            for (const std::string& a : r.animations) {
                SCOPED_TRACE(a);
                auto entry = p->SetAnimation(0, a, false);
                ASSERT_NE(entry, nullptr);
                int completed = 0;
                entry->onComplete = [&](engine::TrackEntry&) { ++completed; };
                Seconds(entry->animation().duration + 0.1f);
                EXPECT_EQ(completed, 1);
            }
        }
        ASSERT_TRUE(p->SetSkin(""));
        // Back to the first animation at its start: the same parts as before.
        p->SetAnimation(0, r.animations.front(), true);
        p->UpdatePose();
        std::vector<engine::SkeletonDrawItem> again;
        p->CollectDrawItems(again);
        ASSERT_EQ(again.size(), rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i) {
            EXPECT_EQ(again[i].attachment, rest[i].attachment) << rest[i].slot->name();
            EXPECT_NEAR(again[i].transform.tx, rest[i].transform.tx, 1e-4) << rest[i].slot->name();
            EXPECT_NEAR(again[i].transform.ty, rest[i].transform.ty, 1e-4) << rest[i].slot->name();
            EXPECT_NEAR(again[i].transform.a, rest[i].transform.a, 1e-4) << rest[i].slot->name();
            EXPECT_EQ(again[i].color, rest[i].color) << rest[i].slot->name();
        }
        scene().DestroyImmediate(&p->gameObject());
    }
    for (const auto& line : engine::Log::All()) ADD_FAILURE() << "logged: " << line.text;
}

// Drawn by the software renderer: a 400 x 800 screen, 100 px per unit, world
// (0, 0) at pixel (200, 400).
class SkeletonPictureTest : public ShippedSkeletonsTest {
protected:
    void SetUp() override {
        ShippedSkeletonsTest::SetUp();
        auto* cam = scene().CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 4;
        c->backgroundColor = engine::Color::Black();
        draw = &engine::DrawSystem::Install(*engine_);
    }
    std::shared_ptr<engine::Raster> Shot(SkeletonAnimation* p, const std::string& animation, float time) {
        auto entry = p->SetAnimation(0, animation, true);
        EXPECT_NE(entry, nullptr);
        if (!entry) return nullptr;
        entry->SetTrackTime(time);
        p->UpdatePose();
        auto shot = Screenshot(*draw);
        if (const char* dir = std::getenv("TAPSTORY_SKELETON_SHOTS"); dir && *dir && shot) {
            std::filesystem::create_directories(dir);
            char name[160];
            const std::string skin = p->skinName().empty() ? "default" : p->skinName();
            std::snprintf(name, sizeof name, "%s/%s-%s-%s-%.2f.png", dir,
                          std::filesystem::path(p->skeletonData).filename().c_str(), skin.c_str(), animation.c_str(),
                          time);
            std::string error;
            EXPECT_TRUE(draw->Screenshot(name, &error)) << error;
        }
        return shot;
    }
    engine::DrawSystem* draw = nullptr;
};

struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
};

TEST_F(SkeletonPictureTest, PartsSitTogetherAndHideLeavesOnlyHairAndEyes) {
    auto* pip = Player("Skeletons/Pip", {0, -2, 0});
    auto shot = Shot(pip, "idle", 0);
    ASSERT_TRUE(shot);
    // The shirt with its button, the trousers band below it, the face above, the hair on top.
    const Probe idle[] = {
        {"shirt", 170, 430, 0xff, 0x7b, 0x6b},
        {"button", 198, 448, 0xff, 0xd4, 0x5c},
        {"trousers band", 200, 490, 0x4f, 0x7f, 0xd6},
        {"face", 180, 320, 0xff, 0xd6, 0xb8},
        {"hair", 230, 272, 0x7a, 0x4a, 0x2e},
        {"nothing above the hair", 200, 232, 0, 0, 0},
        {"nothing beside the body", 320, 480, 0, 0, 0},
    };
    for (const Probe& p : idle)
        EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(p.x, p.y), p.r, p.g, p.b, 12)) << p.what;

    pip->SetSkin("skin-green");
    shot = Shot(pip, "idle", 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(170, 430), 0x7c, 0xcf, 0x6a, 12)) << "a green shirt";
    pip->SetSkin("");

    shot = Shot(pip, "hide", 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(230, 272), 0x7a, 0x4a, 0x2e, 12)) << "the hair shows";
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(170, 430), 0, 0, 0)) << "no shirt under the blanket";
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(180, 320), 0, 0, 0)) << "no face but the eyes";
    int eyes = 0;
    for (int y = 325; y < 370; ++y)
        for (int x = 140; x < 260; ++x)
            if (shot->PixelAt(x, y).r > 0.1f) ++eyes;
    EXPECT_GT(eyes, 100) << "the eyes show";
}

// The hint is placed on its target: the hand's fingertip (or its meeting
// thumb and index) is the skeleton's origin, pressed or not.
TEST_F(SkeletonPictureTest, TheHintHandTouchesItsOrigin) {
    auto* hand = Player("Skeletons/HintHand");
    const struct {
        const char* animation;
        float time;
        int r, g, b;
        int dy;  // pixels below the point
    } cases[] = {
        {"tap", 0.3f, 255, 255, 255, 8},     // pressed: the fingertip just inside its outline
        {"be", 0.45f, 255, 255, 255, 8},     // still pressed near its end
        {"spread", 0.0f, 255, 212, 92, 0},   // the yellow mark where the tips meet
        {"pinch", 0.75f, 255, 212, 92, 0},   // and again once closed
    };
    for (const auto& c : cases) {
        auto shot = Shot(hand, c.animation, c.time);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(200, 400 + c.dy), c.r, c.g, c.b, 12)) << c.animation;
        // The hand lies below and to the right of the point, never over the other side.
        EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(150, 320), 0, 0, 0)) << c.animation;
    }
    EXPECT_EQ(Warnings(), 0u);
}

// Not a check: pictures of every animation at a few moments, for looking at them.
TEST_F(SkeletonPictureTest, Pictures) {
    if (!std::getenv("TAPSTORY_SKELETON_SHOTS")) GTEST_SKIP() << "set TAPSTORY_SKELETON_SHOTS to a folder";
    engine::Screen::SetSize(600, 800);  // room for arms held out
    for (const Required& r : Shipped()) {
        auto* p = Player(r.path, {0, r.path == std::string("Skeletons/Pip") ? -2.0f : -0.5f, 0});
        for (const std::string& a : r.animations) {
            const float d = p->state()->SetAnimation(0, a, true)->animation().duration;
            for (float f : {0.0f, 0.25f, 0.5f, 0.75f}) Shot(p, a, d * f);
        }
        for (const std::string& skin : r.skins) {
            if (skin == "default") continue;
            p->SetSkin(skin);
            Shot(p, r.animations.front(), 0.0f);
        }
        scene().DestroyImmediate(&p->gameObject());
    }
}

}  // namespace
