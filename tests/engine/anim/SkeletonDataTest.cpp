// Reading skeleton files: what a good file gives, and what each kind of broken
// file reports.
#include <gmock/gmock.h>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

// Skeleton JSON is read here in two ways. Parse takes the text and a file name and hands its error
// back through a string, which suits the inline documents; Load takes a resource path without
// extension, keeps its result in a cache and reports trouble in the log. The cache is shared by
// the whole process, so SetUp empties it to keep a result from one test out of the next.
class SkeletonDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SkeletonData::ClearCache();
    }
};

TEST_F(SkeletonDataTest, ReadsTheFixtureAndSharesItThroughTheCache) {
    auto hero = engine::SkeletonData::Load("Skeletons/Hero");
    ASSERT_NE(hero, nullptr);
    // Compares pointers, not contents: the second Load must hand out the very same object.
    EXPECT_EQ(hero, engine::SkeletonData::Load("Skeletons/Hero"));
    EXPECT_EQ(hero->path, "Skeletons/Hero");
    ASSERT_EQ(hero->bones.size(), 4u);
    // A parent is kept as an index into the same list, and it is lower than the child's own index
    // because parents must be declared first.
    EXPECT_EQ(hero->bones[2].parent, 1);
    EXPECT_EQ(hero->bones[3].rotation, -90);
    // The values are slot indices from back to front, so slot 3, the arm, is drawn before the
    // others.
    EXPECT_EQ(hero->drawOrder, (std::vector<int>{3, 0, 1, 2})) << "the arm's order puts it behind";
    const engine::AnimationData* walk = hero->FindAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->duration, 1) << "without a duration, the last key ends it";
    // This one runs longer than its keys, which end at 1 s.
    EXPECT_EQ(hero->FindAnimation("wave")->duration, 2);
    // An attachment is looked up by slot index and name together, so the slot name is turned into
    // its index first.
    const engine::AttachmentData* hat = hero->defaultSkin()->Find(hero->FindSlot("hair-item"), "hair/shop/hat1");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->sprite, "Skeletons/Hero/hat1");
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 0u) << "every sprite of the fixture exists";
}

TEST_F(SkeletonDataTest, ScaleAppliesToLengthsButNotToScales) {
    std::string error;
    // The file's scale multiplies distances as they are read: x 100 becomes 1, length 50 becomes
    // 0.5 and the translate key 200 becomes 2. Factors such as scaleX 2 and the scale key 3 stay
    // as written, or bones would shrink twice.
    auto d = engine::SkeletonData::Parse(R"({ "scale": 0.01,
        "bones": [ { "name": "root", "x": 100, "length": 50, "scaleX": 2 } ],
        "animations": { "a": { "bones": { "root": {
            "translate": [ { "time": 0, "x": 200 } ], "scale": [ { "time": 0, "x": 3 } ] } } } } })",
                                         "Scaled.json", &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_FLOAT_EQ(d->bones[0].x, 1);
    EXPECT_FLOAT_EQ(d->bones[0].length, 0.5f);
    EXPECT_FLOAT_EQ(d->bones[0].scaleX, 2);
    EXPECT_FLOAT_EQ(d->animations[0].bones[0].translate[0].value.x, 2);
    EXPECT_FLOAT_EQ(d->animations[0].bones[0].scale[0].value.x, 3);
    EXPECT_FLOAT_EQ(d->animations[0].bones[0].scale[0].value.y, 1) << "an unset scale key is 1";
}

TEST_F(SkeletonDataTest, BrokenFilesSayWhereAndWhat) {
    // Valid pieces that the cases below build on, so that the one mistake in each case is the only
    // thing the reader can complain about.
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ])";
    const std::string slot = R"("slots": [ { "name": "hand", "bone": "arm" } ])";
    struct Case {
        std::string json;
        std::string error;
    };
    // Each error gives the path to the mistake, with list entries by index and objects by key:
    // /animations/run/bones/arm/rotate/1 is the second rotate key, whose time 0.5 comes after 1.
    // Parent 'b' is refused although it exists, because it is declared after its child. Unknown
    // keys are errors too, so a misspelt key cannot pass unnoticed.
    const std::vector<Case> cases = {
        {"{ \"bones\": [", "Bad.json: not valid JSON"},
        {"{}", "Bad.json: /: missing 'bones'"},
        {"{ \"bones\": [] }", "/bones: expected a list of at least one bone"},
        {R"({ "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })",
         "/bones/0/parent: no bone named 'b' before this one"},
        {R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })", "/bones/1: a second bone named 'a'"},
        {R"({ "bones": [ { "name": "a", "x": "far" } ] })", "/bones/0/x: expected a number"},
        {R"({ "bones": [ { "name": "a", "colour": 1 } ] })", "/bones/0/colour: unknown key 'colour'"},
        {"{" + bones + R"(, "slots": [ { "name": "s", "bone": "leg" } ] })", "/slots/0/bone: no bone named 'leg'"},
        {"{" + bones + R"(, "slots": [ { "name": "s", "bone": "arm", "color": "red" } ] })",
         "/slots/0/color: expected a colour"},
        {"{" + bones + "," + slot + R"(, "skins": { "default": { "foot": {} } } })",
         "/skins/default/foot: no slot named 'foot'"},
        {"{" + bones + "," + slot + R"(, "skins": { "default": { "hand": { "glove": { "width": 1 } } } } })",
         "/skins/default/hand/glove: missing 'sprite'"},
        {"{" + bones + "," + slot + R"(, "skins": { "default": { "hand": { "glove": { "sprite": "../secret" } } } } })",
         "/skins/default/hand/glove/sprite: '../secret' is not a resource path"},
        {"{" + bones + R"(, "animations": { "run": { "bones": { "leg": {} } } } })",
         "/animations/run/bones/leg: no bone named 'leg'"},
        {"{" + bones +
             R"(, "animations": { "run": { "bones": { "arm": { "rotate": [ { "time": 1, "angle": 0 }, { "time": 0.5, "angle": 1 } ] } } } } })",
         "/animations/run/bones/arm/rotate/1: keys must be in time order"},
        {"{" + bones + R"(, "animations": { "run": { "bones": { "arm": { "rotate": [ { "angle": 0 } ] } } } } })",
         "/animations/run/bones/arm/rotate/0: missing 'time'"},
        {"{" + bones +
             R"(, "animations": { "run": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0, "curve": "bezier" } ] } } } } })",
         "/animations/run/bones/arm/rotate/0/curve: expected \"linear\" or \"stepped\""},
        {"{" + bones +
             R"(, "animations": { "run": { "bones": { "arm": { "translate": [ { "time": 0, "z": 1 } ] } } } } })",
         "/animations/run/bones/arm/translate/0/z: unknown key 'z'"},
        {"{" + bones + "," + slot +
             R"(, "animations": { "run": { "slots": { "hand": { "attachment": [ { "time": 0 } ] } } } } })",
         "/animations/run/slots/hand/attachment/0: missing 'name' (null for none)"},
        {"{" + bones + R"(, "animations": { "run": { "duration": -1 } } })",
         "/animations/run/duration: must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh for each case, so a message left from the case before cannot satisfy the checks.
        std::string error;
        EXPECT_EQ(engine::SkeletonData::Parse(c.json, "Bad.json", &error), nullptr);
        // A substring match, since most entries leave out the file name; the next check makes sure
        // the message starts with it.
        EXPECT_THAT(error, testing::HasSubstr(c.error));
        EXPECT_THAT(error, testing::StartsWith("Bad.json: "));
    }
}

TEST_F(SkeletonDataTest, AMissingSpriteWarnsButLoads) {
    std::string error;
    // A sprite that cannot be found is a warning, unlike a missing 'sprite' key, which makes Parse
    // fail.
    auto d =
        engine::SkeletonData::Parse(R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
        "skins": { "default": { "s": { "a": { "sprite": "Skeletons/Hero/nothing" } } } } })",
                                    "Sprites.json", &error);
    ASSERT_NE(d, nullptr) << error;
    // Stops the test here if nothing was logged, because back() on an empty log is undefined.
    ASSERT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(engine::Log::All().back().text,
              "Sprites.json: /skins/default/s/a: no sprite 'Skeletons/Hero/nothing' among the resources");
}

TEST_F(SkeletonDataTest, LoadReportsMissingAndBrokenFilesOnce) {
    EXPECT_EQ(engine::SkeletonData::Load("Skeletons/Nobody"), nullptr);
    // The failure is remembered as well: the second call returns null again without a second
    // error.
    EXPECT_EQ(engine::SkeletonData::Load("Skeletons/Nobody"), nullptr);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(engine::Log::All().back().text, "Skeleton 'Skeletons/Nobody' not found among the resources");
    EXPECT_EQ(engine::SkeletonData::Load("Skeletons/Broken"), nullptr);
    // The count runs on from the first error, so the broken file adds exactly one.
    EXPECT_EQ(Errors(), 2u);
    // Only the start is compared: the path of the mistake matters here, not the wording after it.
    EXPECT_THAT(engine::Log::All().back().text,
                testing::StartsWith("Skeleton not loaded: Skeletons/Broken.json: /bones/1/parent: "));
    EXPECT_EQ(engine::SkeletonData::Load("../Skeletons/Hero"), nullptr) << "paths stay inside the resources";
}

// Every skeleton the game ships reads without an error or a warning.
TEST_F(SkeletonDataTest, EveryShippedSkeletonLoads) {
    // Points the resources at the game's own assets instead of the fixtures. It has to come before
    // List and Load, which look there.
    engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
    for (const std::string& path : engine::Resources::List("Skeletons", ".json")) {
        SCOPED_TRACE(path);
        EXPECT_NE(engine::SkeletonData::Load(path), nullptr);
    }
    // Checked after the loop, so the counts cover all the files together.
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 0u);
}

}  // namespace
