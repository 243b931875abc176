// Templates: every feature of the format, each loading error, and every
// template the game ships.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/EventList.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

namespace {

// Turns JSON fixture templates into trees of scene objects and reads the result back through a
// component with one field of each kind the tests need. The loader fills Probe and Item by the
// names their Describe functions give, and its errors use the same names. Instantiate puts a tree
// into the fixture's scene, while Build and BuildPart return a tree that stays outside it until
// Attach. Templates and Resources are reached through static functions, so the order of calls in a
// test matters: a change of folders or a prebuilt tree affects the builds after it.
enum class Mood { Calm, Happy };

// A plain record, not a component, used both as a list element inside Probe and on its own in the
// JSON text test. The order of the Field calls is the order in which the keys are written, so
// swapping them changes the expected text there.
struct Item {
    std::string id;
    // The default is 1 and not 0 so that a count left out of the JSON can be told from a zeroed
    // one; the fixture's second item relies on it.
    int count = 1;
    static void Describe(engine::TypeInfo<Item>& t) { t.Field("id", &Item::id).Field("count", &Item::count); }
};

// The defaults differ from what the Gadget fixture sets (count 0 against 7, speed 1 against 2.5,
// visible true against false), so a field the loader skipped shows up as a failure.
class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 1;
    std::string title = "default";
    bool visible = true;
    engine::Vec3 offset;
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Item> items;
    engine::Ref<Probe> self;
    engine::Ref<engine::SceneObject> lid;
    engine::Ref<engine::Transform> lidTransform;
    engine::Ref<Probe> other;
    std::vector<engine::Ref<engine::SceneObject>> group;
    engine::TemplateRef spawn;
    engine::EventList onHit;
    int hits = 0;
    // Nothing resets this count, and every test that builds probes adds to it. Save the value
    // first and compare differences, since the total depends on which tests ran earlier in the
    // process.
    static inline int made = 0;  // every probe ever constructed

    Probe() { ++made; }
    void Hit() { ++hits; }
    // Takes an argument so that an event list entry with an "arg" can be tested; an argument that
    // is not a whole number must fail at load, as the BadArgument case shows.
    void Add(int n) { count += n; }

    // A member missing here cannot be reached from JSON: an unlisted field is reported as unknown,
    // and an event list naming an unlisted method such as 'Explode' does not load. Renaming a
    // string here breaks the fixtures and the expected error texts.
    static void Describe(engine::TypeInfo<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("title", &Probe::title)
            .Field("visible", &Probe::visible)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("mood", &Probe::mood)
            .Field("numbers", &Probe::numbers)
            .Field("items", &Probe::items)
            .Field("self", &Probe::self)
            .Field("lid", &Probe::lid)
            .Field("lidTransform", &Probe::lidTransform)
            .Field("other", &Probe::other)
            .Field("group", &Probe::group)
            .Field("spawn", &Probe::spawn)
            .Field("onHit", &Probe::onHit)
            .Method("Hit", &Probe::Hit)
            .Method("Add", &Probe::Add);
    }
};
ENGINE_COMPONENT(Probe);

class TemplateTest : public testsupport::EngineTest {};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses the original template. The strings are the spellings JSON may use, so 'Furious',
// which matches neither, is refused.
template <>
struct engine::EnumNames<Mood> {
    static constexpr std::pair<Mood, const char*> values[] = {{Mood::Calm, "Calm"}, {Mood::Happy, "Happy"}};
};

TEST_F(TemplateTest, FieldsReferencesAndNestedTemplatesLoad) {
    engine::SceneObject* g = engine::Templates::Instantiate(scene(), "Fixtures/Gadget");
    // The message is evaluated only when the assertion fails, so reading the log's last entry does
    // not need a log entry on success.
    ASSERT_NE(g, nullptr) << engine::Log::All().back().text;
    EXPECT_EQ(g->name(), "Gadget");
    EXPECT_EQ(g->id(), "fixture.gadget");
    auto* p = g->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->title, "Hello");
    EXPECT_FALSE(p->visible);
    EXPECT_EQ(p->offset, engine::Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
    // Alpha comes from a byte: 128 of 255 is about 0.502, hence the small tolerance instead of an
    // exact match.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->mood, Mood::Happy);
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[1].id, "b");
    EXPECT_EQ(p->items[1].count, 1) << "a field not set keeps its default";
    EXPECT_EQ(p->self.get(), p);
    engine::SceneObject* box = g->FindChild("Box");
    engine::SceneObject* lid = g->FindChild("Box/Lid");
    // One object is reached in two ways here: as a SceneObject and, on the next line, as its
    // Transform. The field's type decides what the reference resolves to.
    EXPECT_EQ(p->lid.get(), lid);
    EXPECT_EQ(p->lidTransform.get(), &lid->transform());
    EXPECT_EQ(p->other.get(), box->GetComponent<Probe>());
    ASSERT_EQ(p->group.size(), 2u);
    EXPECT_EQ(p->group[1].get(), lid);
    EXPECT_EQ(p->spawn.path, "Fixtures/Tick");

    EXPECT_EQ(box->tag(), "TapWin");
    // The world position is checked because only it takes in the rotation and scale of the
    // parents; the tolerance allows for rounding in the rotation.
    EXPECT_NEAR(lid->transform().position().x, 1.0f, 1e-5) << "rotated 90 degrees and scaled 2";
    EXPECT_NEAR(lid->transform().position().y, 3.0f, 1e-5);

    // Nested templates: overrides on top, and their own references relative to their own root.
    engine::SceneObject* tickA = g->FindChild("TickA");
    engine::SceneObject* tickB = g->FindChild("TickB");
    ASSERT_TRUE(tickA && tickB);
    // TickA and TickB come from the same template. TickA's overrides switch it off and change its
    // title, and TickB must still show the template's own title, so overrides may not leak from
    // one copy into the next.
    EXPECT_FALSE(tickA->activeSelf());
    EXPECT_EQ(tickA->GetComponents<Probe>().size(), 1u) << "an override sets fields, it adds no component";
    EXPECT_EQ(tickA->GetComponent<Probe>()->title, "overridden");
    EXPECT_EQ(tickA->GetComponent<Probe>()->count, 3);
    EXPECT_EQ(tickB->GetComponent<Probe>()->title, "tick");
    EXPECT_EQ(tickB->GetComponent<Probe>()->other.get(), tickB->GetComponent<Probe>())
        << "a nested template's references start from its own root";
    EXPECT_EQ(tickB->transform().localPosition(), engine::Vec3(0, -1, 0));
    // Both ticks hold an object with this id, so the lookup has two candidates and must settle on
    // the first in scene order.
    EXPECT_EQ(scene().FindById("fixture.tick.mark")->parent(), tickA) << "scene order: TickA first";
}

// One Invoke runs the calls listed in the template on several targets: it switches Lid off,
// changes Box's count and raises hits on the gadget itself.
TEST_F(TemplateTest, EventListsCallRegisteredMethodsThenCodeListeners) {
    engine::SceneObject* g = engine::Templates::Instantiate(scene(), "Fixtures/Gadget");
    ASSERT_NE(g, nullptr);
    auto* p = g->GetComponent<Probe>();
    std::vector<std::string> order;
    // The text is made when the listener runs, so "hits=1" can only appear if Hit was called
    // before it; "hits=0" would mean the code listener came first.
    p->onHit.AddListener([&] { order.push_back("listener, hits=" + std::to_string(p->hits)); });
    p->onHit.Invoke();
    EXPECT_FALSE(g->FindChild("Box/Lid")->activeSelf());
    EXPECT_EQ(g->FindChild("Box")->GetComponent<Probe>()->count, 6);
    EXPECT_EQ(p->hits, 1);
    EXPECT_THAT(order, testing::ElementsAre("listener, hits=1"));

    // A target destroyed since loading is skipped with a warning, not a crash.
    scene().Destroy(g->FindChild("Box"));
    Frame(1);
    p->onHit.Invoke();
    EXPECT_EQ(p->hits, 2);
}

// The first copy is changed before the second is made. If instances shared state, or wrote back
// into the cached file, the second would show 100 and (9, 9, 9) instead of the file's 7 and (1, 2,
// 0).
TEST_F(TemplateTest, EachInstantiationIsAFreshCopyOfACachedFile) {
    engine::SceneObject* a = engine::Templates::Instantiate(scene(), "Fixtures/Gadget");
    a->GetComponent<Probe>()->count = 100;
    a->FindChild("Box")->transform().setLocalPosition({9, 9, 9});
    engine::SceneObject* b = engine::Templates::Instantiate(scene(), "Fixtures/Gadget");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetComponent<Probe>()->count, 7);
    EXPECT_EQ(b->FindChild("Box")->transform().localPosition(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(b->GetComponent<Probe>()->lid.get(), b->FindChild("Box/Lid")) << "references point into their own copy";
    EXPECT_EQ(engine::Templates::LoadJson("Fixtures/Gadget"), engine::Templates::LoadJson("Fixtures/Gadget"));
}

TEST_F(TemplateTest, LoadingErrorsNameTheFileTheJsonPathAndTheReason) {
    // The name serves as the fixture's file name and as the trace label, so a new case needs a
    // file of that name in Fixtures/Errors.
    struct Case {
        const char* name;
        const char* expected;
    };
    // Indexes in the JSON path count from 0: /components/0/onHit/0/arg is the argument of the
    // first call in the onHit list of the first component. A reference can fail in two ways, with
    // no object at the path, or with an object ('Y') that lacks the wanted component. For a
    // missing nested template, the outer file's place comes first and the inner reason follows.
    const Case cases[] = {
        {"UnknownType",
         "Fixtures/Errors/UnknownType.json: /components/0/type: unknown component type 'NoSuchComponent'"},
        {"UnknownField", "Fixtures/Errors/UnknownField.json: /components/0/colour: unknown field 'colour' of Probe"},
        {"WrongType", "Fixtures/Errors/WrongType.json: /components/0/count: expected a whole number"},
        {"MissingPath", "Fixtures/Errors/MissingPath.json: /components/0/lid: no object at path 'Nowhere/Else'"},
        {"UnknownMethod",
         "Fixtures/Errors/UnknownMethod.json: /components/0/onHit/0: 'Probe' offers no method 'Explode'"},
        {"BadArgument", "Fixtures/Errors/BadArgument.json: /components/0/onHit/0/arg: expected a whole number"},
        {"Loop",
         "Fixtures/Errors/Loop.json: /children/0/template: nested templates form a cycle: Fixtures/Errors/Loop -> "
         "Fixtures/Errors/Loop"},
        {"MissingNested",
         "Fixtures/Errors/MissingNested.json: /children/0/template: nested template 'Fixtures/Nope': "
         "Fixtures/Nope: no such template"},
        {"UnknownKey", "Fixtures/Errors/UnknownKey.json: /colour: unknown key 'colour'"},
        {"BadEnum", "Fixtures/Errors/BadEnum.json: /components/0/mood: 'Furious' is not a member of the enum"},
        {"Malformed", "Fixtures/Errors/Malformed.json: /: malformed JSON"},
        {"MissingComponent",
         "Fixtures/Errors/MissingComponent.json: /components/0/other: 'Y' has no component of the referenced type"},
        {"NestedPathError",
         "Fixtures/Errors/NestedPathError.json: /children/0/components/0/lid: no object at path 'Z'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::Templates::Build(std::string("Fixtures/Errors/") + c.name, &error), nullptr);
        EXPECT_THAT(error, testing::HasSubstr(c.expected));
    }
    // This call is given no error string, so the log is where the failure must show. The count is
    // taken just before it, which keeps the builds above out of the comparison.
    const std::size_t before = Errors();
    EXPECT_EQ(engine::Templates::Instantiate(scene(), "Fixtures/Errors/UnknownType"), nullptr);
    EXPECT_EQ(Errors(), before + 1) << "a failed instantiation logs its error";
    EXPECT_TRUE(scene().roots().empty()) << "and leaves nothing half-built in the scene";
    // Called without an error pointer, which is optional.
    EXPECT_EQ(engine::Templates::Build("../outside"), nullptr) << "paths cannot climb out of the resource folders";
}

TEST_F(TemplateTest, JsonRecordsKeepDeclarationOrderAndRejectBadInput) {
    struct Wrapper {
        std::vector<Item> list;
        static void Describe(engine::TypeInfo<Wrapper>& t) { t.Field("list", &Wrapper::list); }
    };
    Wrapper w;
    // The second count is 0, neither the default nor a value to be left out: the text must spell
    // it as "count":0.
    w.list = {{"Bathroom1", 3}, {"Bedroom2", 0}};
    const std::string text = engine::ToJsonText(w);
    EXPECT_EQ(text, R"({"list":[{"id":"Bathroom1","count":3},{"id":"Bedroom2","count":0}]})");
    Wrapper back;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    ASSERT_EQ(back.list.size(), 2u);
    EXPECT_EQ(back.list[0].id, "Bathroom1");
    EXPECT_EQ(back.list[0].count, 3);

    std::string error;
    // A value of the wrong type is reported with its path, here the id of the first list element.
    // Text that is cut off has no such place, so the next error is compared whole. What a failed
    // read leaves in back is not checked.
    EXPECT_FALSE(engine::FromJsonText("{\"list\":[{\"id\":5}]}", back, &error));
    EXPECT_THAT(error, testing::HasSubstr("/list/0/id: expected a text"));
    EXPECT_FALSE(engine::FromJsonText("{\"list\":", back, &error));
    EXPECT_EQ(error, "not valid JSON");
}

// Every template the game ships loads without an error or a warning.
TEST_F(TemplateTest, EveryShippedTemplateLoads) {
    namespace fs = std::filesystem;
    // Folders of JSON data that are not templates.
    const std::vector<std::string> dataFolders = {"AdsSettings", "Skeletons", "Data"};
    const fs::path assets = engine::Resources::DefaultAssetsDir();
    // The empty list leaves no other folders in front of the assets, so a path found by the walk
    // below is also loaded from there.
    engine::Resources::Configure({}, assets);
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), assets);
        // Only the first part of the relative path is compared: Data/x.json is skipped, while
        // Scenes/Data/x.json would still have to load as a template.
        if (std::find(dataFolders.begin(), dataFolders.end(), rel.begin()->string()) != dataFolders.end()) continue;
        // Template paths carry no extension, so Scenes/Room.json is asked for as Scenes/Room. The
        // build below uses generic_string() to get forward slashes on every platform.
        rel.replace_extension();
        SCOPED_TRACE(rel.string());
        // Counted anew for each file, so a warning is blamed on the template in the trace and not
        // on the ones after it.
        const std::size_t warnings = engine::Log::CountAt(engine::LogLevel::Warning);
        std::string error;
        auto tree = engine::Templates::Build(rel.generic_string(), &error);
        EXPECT_NE(tree, nullptr) << error;
        EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), warnings);
        ++loaded;
    }
    SUCCEED() << loaded << " templates";
}

// Two resource folders holding the same template path: after the folders are
// configured anew, the template comes from the new one, not from the cache.
TEST_F(TemplateTest, NewResourceFoldersAreNotAnsweredFromTheCache) {
    namespace fs = std::filesystem;
    const fs::path a = testsupport::MakeTempDir("tapstory-templates-a"),
                   b = testsupport::MakeTempDir("tapstory-templates-b");
    for (const auto& [dir, name] : {std::pair{a, "FromA"}, std::pair{b, "FromB"}}) {
        fs::create_directories(dir / "Scenes");
        // The stream is a temporary, closed and flushed at the end of the statement, so the file
        // is complete before Build reads it.
        std::ofstream(dir / "Scenes" / "Same.json") << "{ \"name\": \"" << name << "\" }";
    }
    // Kept so that each Configure call below changes only the folder list and passes the same
    // assets folder.
    const fs::path assets = engine::Resources::AssetsDir();
    std::string error;
    engine::Resources::Configure({a}, assets);
    auto first = engine::Templates::Build("Scenes/Same", &error);
    engine::Resources::Configure({b}, assets);
    auto second = engine::Templates::Build("Scenes/Same", &error);
    // The temporary folders are taken out of the configuration before the first ASSERT, which
    // would leave the test early on failure.
    engine::Resources::Configure({}, assets);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(first->name(), "FromA");
    EXPECT_EQ(second->name(), "FromB");
    fs::remove_all(a);
    fs::remove_all(b);
}

namespace {
// "Parts(Camera,Canvas(Loading(Bar)))": the names of a tree in order.
std::string Outline(const engine::SceneObject& o) {
    std::string s = o.name();
    // A leaf is its bare name without brackets, which is how a Canvas kept with nothing below it
    // reads as plain "Canvas".
    if (o.children().empty()) return s;
    s += "(";
    // Recurses in child order and puts commas between siblings only, so comparing outlines also
    // checks the order of the objects.
    for (std::size_t i = 0; i < o.children().size(); ++i) s += (i ? "," : "") + Outline(*o.children()[i]);
    return s + ")";
}
}  // namespace

TEST_F(TemplateTest, APartKeepsTheObjectsNamedTheirParentsAndAllBelowThem) {
    struct Case {
        std::vector<std::string> paths;
        std::string outline;  // empty: the part does not build
        std::string error;
    };
    // Asking for Canvas/Loading keeps Canvas as its parent but drops the siblings Menu and Tick,
    // and brings Bar along from below. Loading refers to Camera, so the cases that build list
    // Camera too. A path that matches nothing is no error: Canvas/Nothing still keeps Canvas, only
    // empty.
    const Case cases[] = {
        {{"Camera", "Canvas/Loading"}, "Parts(Camera,Canvas(Loading(Bar)))", ""},
        // An object nested from another template goes by that template's name.
        {{"Camera", "Canvas/Tick"}, "Parts(Camera,Canvas(Tick(Mark)))", ""},
        {{"Camera", "Canvas"}, "Parts(Camera,Canvas(Menu,Tick(Mark),Loading(Bar)))", ""},
        {{"Camera", "Canvas/Nothing"}, "Parts(Camera,Canvas)", ""},
        // What a kept object refers to must be kept too.
        {{"Controller"}, "", "no object at path 'Canvas/Menu'"},
        {{"Canvas/Loading"}, "", "no object at path 'Camera'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.paths));
        std::string error;
        auto part = engine::Templates::BuildPart("Fixtures/Parts", c.paths, &error);
        if (c.outline.empty()) {
            EXPECT_EQ(part, nullptr);
            EXPECT_THAT(error, testing::HasSubstr(c.error));
            continue;
        }
        ASSERT_NE(part, nullptr) << error;
        EXPECT_EQ(Outline(*part), c.outline);
    }
    // References inside the part point into it, and the whole template still builds whole.
    auto part = engine::Templates::BuildPart("Fixtures/Parts", {"Camera", "Canvas"});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->FindChild("Canvas/Menu")->GetComponent<Probe>()->lid.get(), part->FindChild("Canvas/Loading"));
    // Built after all the parts, so it would come out short if cutting a part had trimmed the
    // cached template.
    auto whole = engine::Templates::Build("Fixtures/Parts");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(Outline(*whole), "Parts(Camera,Canvas(Menu,Tick(Mark),Loading(Bar)),Controller)");
}

TEST_F(TemplateTest, APrebuiltTreeIsTakenOnceByTheNextBuildThatNestsIt) {
    // Gadget nests Tick twice, yet the list names it once.
    EXPECT_EQ(engine::Templates::NestedIn(*engine::Templates::LoadJson("Fixtures/Gadget")),
              std::vector<std::string>{"Fixtures/Tick"});
    EXPECT_EQ(engine::Templates::NestedIn(*engine::Templates::LoadJson("Fixtures/Tick")), std::vector<std::string>{});
    EXPECT_FALSE(engine::Templates::Prebuild("Fixtures/NoSuchTemplate"));

    // Gadget holds four probes, two of them in its two nested ticks.
    const int before = Probe::made;
    ASSERT_TRUE(engine::Templates::Prebuild("Fixtures/Tick"));
    EXPECT_EQ(Probe::made - before, 1);
    auto first = engine::Templates::Build("Fixtures/Gadget");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Probe::made - before, 4) << "one tick was taken, not built";
    // The tree built ahead gets the overrides and keeps its own references, as one built in place.
    Probe* tickA = first->FindChild("TickA")->GetComponent<Probe>();
    EXPECT_EQ(tickA->title, "overridden");
    EXPECT_EQ(tickA->other.get(), tickA);
    EXPECT_FALSE(first->FindChild("TickA")->activeSelf());
    EXPECT_EQ(first->FindChild("TickB")->GetComponent<Probe>()->title, "tick");
    // Attach takes the tree over from first, so the checks go on through the pointer it returns.
    engine::SceneObject* attached = scene().Attach(std::move(first));
    EXPECT_EQ(attached->FindChild("TickA/Mark")->id(), "fixture.tick.mark");

    // It is taken once; a Build of the template itself builds anew; what is left is dropped.
    ASSERT_TRUE(engine::Templates::Build("Fixtures/Gadget"));
    EXPECT_EQ(Probe::made - before, 8);
    // From 8, Prebuild makes 9 and building Tick itself makes 10, since that build does not take
    // the waiting tree. After the drop Gadget needs all 4 of its own, which gives 14; without the
    // drop it would take the waiting tick and stop at 13.
    ASSERT_TRUE(engine::Templates::Prebuild("Fixtures/Tick"));
    ASSERT_TRUE(engine::Templates::Build("Fixtures/Tick"));
    engine::Templates::DropPrebuilt();
    ASSERT_TRUE(engine::Templates::Build("Fixtures/Gadget"));
    EXPECT_EQ(Probe::made - before, 14);
}
