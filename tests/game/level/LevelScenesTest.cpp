// A level's scenery is only pictures, drawn under everything the player can
// touch: a decoration that covered a prop, or caught its tap, would break the
// level without any replay noticing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GameFixture.h"

namespace {

class LevelScenesTest : public testsupport::GameTest {};

void EachObject(const engine::SceneObject& o, const auto& visit) {
    visit(o);
    for (const auto& c : o.children()) EachObject(*c, visit);
}

// Describes what in the scenery is not a plain sprite; empty when all are.
std::string NotPictures(const engine::SceneObject& scenery) {
    std::string found;
    EachObject(scenery, [&](const engine::SceneObject& o) {
        for (auto* c : o.GetComponents<engine::Component>())
            if (!dynamic_cast<engine::SpriteRenderer*>(c)) found += o.name() + " has a non-sprite component; ";
    });
    return found;
}

struct Orders {
    int sceneryTop = INT_MIN;      // the highest order among the scenery's sprites
    int touchableLow = INT_MAX;    // the lowest order drawn by anything with a collider
    std::string touchableName;
};

Orders OrdersOf(const engine::SceneObject& level, const engine::SceneObject& scenery) {
    Orders r;
    for (auto* d : scenery.GetComponentsInChildren<engine::Drawable>(true)) r.sceneryTop = std::max(r.sceneryTop, d->sortingOrder);
    EachObject(level, [&](const engine::SceneObject& o) {
        if (!o.GetComponent<engine::Collider2D>()) return;
        for (auto* d : o.GetComponentsInChildren<engine::Drawable>(true))
            if (d->sortingOrder < r.touchableLow) {
                r.touchableLow = d->sortingOrder;
                r.touchableName = o.name();
            }
    });
    return r;
}

}  // namespace

TEST_F(LevelScenesTest, SceneryIsPicturesDrawnUnderEverythingTouchable) {
    // The shipped levels, not the test fixtures that stand in for some of them in other tests.
    engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
    int withScenery = 0;
    for (int n = 1; n <= 50; ++n) {
        const std::string path = "Levels/Level_" + std::to_string(n);
        if (!std::filesystem::exists(engine::Resources::DefaultAssetsDir() / (path + ".json"))) continue;
        SCOPED_TRACE(path);
        std::string error;
        auto level = engine::Templates::Build(path, &error);
        ASSERT_NE(level, nullptr) << error;
        const engine::SceneObject* scenery = level->FindChild("Scenery");
        if (!scenery) {
            ADD_FAILURE() << "no Scenery group: its decor would go unchecked";
            continue;
        }
        ++withScenery;
        EXPECT_EQ(NotPictures(*scenery), "");
        const Orders orders = OrdersOf(*level, *scenery);
        EXPECT_LT(orders.sceneryTop, orders.touchableLow) << "scenery draws over " << orders.touchableName;
    }
    EXPECT_GT(withScenery, 0);
}
