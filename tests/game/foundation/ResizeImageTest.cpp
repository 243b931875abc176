// Fitting a reward icon: the larger side becomes the given size, proportions kept.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWiring.h"
#include "game/foundation/TaskUtil.h"
#include "tests/support/GameFixture.h"


class ResizeImageTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::ui::InstallUi(*engine_);  // native sprite sizes come through the drawing layer
    }
};

TEST_F(ResizeImageTest, A200By100SpriteWithMax50Gives50By25) {
    engine::SceneObject* o = scene().CreateObject("Icon");
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    auto* image = o->AddComponent<engine::ui::Image>();
    image->sprite = "Sprites/Test/Wide";
    TaskUtil::ResizeImage(image, 50);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 50);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 25);
    TaskUtil::ResizeImage(nullptr, 50);  // nothing to fit: nothing happens
}
