/*
 * Swaps a badge between its disabled and enabled sprite and scales each to a common size. InitData
 * stores both sprite names and shows the disabled one; EnableImage counts the item and fades the
 * enabled one in, so InitData should come first unless the names are set in the scene.
 */
#include "game/rewards/coins/ItemCollectSuggest.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(ItemCollectSuggest);

void ItemCollectSuggest::Describe(engine::TypeInfo<ItemCollectSuggest>& t) {
    t.Field("image", &ItemCollectSuggest::image)
        .Field("spriteDisable", &ItemCollectSuggest::spriteDisable)
        .Field("spriteEnable", &ItemCollectSuggest::spriteEnable)
        .Field("fillImage", &ItemCollectSuggest::fillImage)
        .Method("EnableImage", &ItemCollectSuggest::EnableImage);
}

// The longer side becomes 75 units.
void ItemCollectSuggest::FitToSize() {
    engine::ui::Image* img = image.get();
    if (!img) return;
    // Going back to the native size first makes the scale start from the new sprite's own
    // proportions, not from the previous fit.
    img->SetNativeSize();
    auto* rect = img->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Vec2 size = rect->size();
    const float longer = std::max(size.x, size.y);
    // An empty size would divide by zero below.
    if (longer <= 0) return;
    // A 300 by 150 sprite is scaled by 0.25 to 75 by 37.5, keeping its aspect.
    rect->setSize(size * (75.0f / longer));
}

void ItemCollectSuggest::InitData(const std::string& sEnable, const std::string& sDisable) {
    spriteEnable = sEnable;
    spriteDisable = sDisable;
    engine::ui::Image* img = image.get();
    if (!img) return;
    img->SetSprite(spriteDisable);
    if (auto* rect = img->gameObject().GetComponent<engine::ui::RectTransform>()) rect->setPivot({0.5f, 0});
    FitToSize();
}

void ItemCollectSuggest::EnableImage() {
    // Counted before the image check, so the number is right even without an image.
    ++numberItemEarned;
    engine::ui::Image* img = image.get();
    if (!img) return;
    img->SetSprite(spriteEnable);
    if (auto* rect = img->gameObject().GetComponent<engine::ui::RectTransform>()) rect->setPivot({0.5f, 0});
    img->preserveAspect = true;
    FitToSize();
    // Made transparent first so that the fade to alpha 1 has something to cover.
    img->SetColor({1, 1, 1, 0});
    engine::Tweens::Fade(*img, 1, 0.25f);
}
