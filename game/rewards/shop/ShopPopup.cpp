#include "game/rewards/shop/ShopPopup.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/ui/GamePlay.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(ShopPopup);

void ShopPopup::Describe(engine::TypeInfo<ShopPopup>& t) {
    t.Field("ShopItems", &ShopPopup::ShopItems)
        .Field("_container", &ShopPopup::_container)
        .Field("container", &ShopPopup::container)
        .Field("_hatToggle", &ShopPopup::_hatToggle)
        .Field("_skinToggle", &ShopPopup::_skinToggle)
        .Field("_hatTab", &ShopPopup::_hatTab)
        .Field("_skinTab", &ShopPopup::_skinTab)
        .Field("_preview", &ShopPopup::_preview)
        .Field("_cellTemplate", &ShopPopup::_cellTemplate)
        .Field("_hatGrid", &ShopPopup::_hatGrid)
        .Field("_skinGrid", &ShopPopup::_skinGrid)
        .Field("columns", &ShopPopup::columns)
        .Field("spacing", &ShopPopup::spacing)
        .Method("OnOpen", &ShopPopup::OnOpen)
        .Method("OnClose", &ShopPopup::OnClose)
        .Method("OnToggleChange", &ShopPopup::OnToggleChange);
}

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

}  // namespace

void ShopPopup::InitData() {
    // The wardrobe reads the owned and worn items from the store on its first use in a run.
    ShopWardrobe& shop = ShopWardrobe::Current();
    if (ShopItems.empty()) BuildCells(shop.Catalogue());
    engine::Ref<ShopPopup> self = ref<ShopPopup>();
    shop.onCellsChanged = [self](ShopItemType kind) {
        if (ShopPopup* popup = self.get()) popup->UpdateCells(kind);
    };
    for (const auto& cell : ShopItems)
        if (ShopItem* c = cell.get()) c->UpdateUI();
}

// The cells fill their page's content row by row from the top; the content
// grows to hold them so that the page scrolls over all of them.
void ShopPopup::BuildCells(const ShopCatalogue& catalogue) {
    if (_cellTemplate.empty()) {
        engine::Log::Error("ShopPopup has no cell template");
        return;
    }
    const int cols = std::max(1, columns);
    engine::Vec2 step{0, 0};
    int placed[2] = {0, 0};
    for (const auto& item : catalogue.Items()) {
        const bool hat = item->Type == ShopItemType::Hat;
        engine::ui::RectTransform* grid = (hat ? _hatGrid : _skinGrid).get();
        if (!grid) continue;
        engine::SceneObject* cell = engine::Templates::Instantiate(scene(), _cellTemplate.path, &grid->gameObject());
        ShopItem* shopItem = cell ? cell->GetComponent<ShopItem>() : nullptr;
        if (!shopItem) {
            engine::Log::Error("The shop cell " + _cellTemplate.path + " has no ShopItem at its root");
            if (cell) scene().Destroy(cell);
            return;
        }
        const std::string name = item->IdName();
        cell->setName(name);
        cell->setId("shop.item." + name);
        const int index = placed[hat ? 0 : 1]++;
        if (auto* rect = cell->GetComponent<engine::ui::RectTransform>()) {
            const engine::Vec2 size = rect->sizeDelta();
            step = {size.x + spacing, size.y + spacing};
            rect->setAnchors({0.5f, 1}, {0.5f, 1});
            rect->setPivot({0.5f, 0.5f});
            const float x = (static_cast<float>(index % cols) - static_cast<float>(cols - 1) * 0.5f) * step.x;
            const float y = -(spacing + static_cast<float>(index / cols) * step.y + size.y * 0.5f);
            rect->setAnchoredPosition({x, y});
        }
        shopItem->SetData(item);
        ShopItems.push_back(shopItem->ref<ShopItem>());
    }
    for (int page = 0; page < 2; ++page) {
        engine::ui::RectTransform* grid = (page == 0 ? _hatGrid : _skinGrid).get();
        if (!grid) continue;
        const int rows = (placed[page] + cols - 1) / cols;
        grid->setSizeDelta({grid->sizeDelta().x, spacing + static_cast<float>(rows) * step.y});
    }
}

void ShopPopup::UpdateCells(ShopItemType kind) {
    for (const auto& cell : ShopItems)
        if (ShopItem* c = cell.get())
            if (c->Data && c->Data->Type == kind) c->UpdateUI();
}

ShopItem* ShopPopup::CellOf(const ShopData* item) const {
    if (!item) return nullptr;
    for (const auto& cell : ShopItems) {
        ShopItem* c = cell.get();
        if (!c || !c->Data || c->Data->Type != item->Type) continue;
        if (item->Type == ShopItemType::Hat ? c->Data->HatID == item->HatID : c->Data->SkinID == item->SkinID) return c;
    }
    return nullptr;
}

std::vector<ShopItem*> ShopPopup::GetAllItemAvailableForRandom() const {
    std::vector<ShopItem*> out;
    for (const ShopData* item : ShopWardrobe::Current().GetAllItemAvailableForRandom())
        if (ShopItem* cell = CellOf(item)) out.push_back(cell);
    return out;
}

void ShopPopup::OnOpen() {
    engine::ui::CanvasGroup* group = _container.get();
    if (group) group->alpha = 0;
    if (UIController* ui = UIController::Existing())
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Hide();
    gameObject().SetActive(true);
    if (engine::SceneObject* preview = _preview.get()) preview->SetActive(true);
    if (group) engine::Tweens::Fade(*group, 1, 0.5f);
    if (engine::Transform* content = container.get()) content->setLocalPosition({0, 0, 0});
}

void ShopPopup::OnClose() {
    UIController* ui = UIController::Existing();
    SoundManager* sound = SoundManager::Existing();
    if (ui && Shown(ui->MainMenu.get())) {
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Show();
        if (sound) sound->PlayBackgroundSound(sound->listMusicMainMenu);
    }
    if (ui && Shown(ui->GamePlay.get()) && sound) sound->PlayBackgroundSound(sound->listMusicGamePlay);
    if (engine::SceneObject* preview = _preview.get()) preview->SetActive(false);
    gameObject().SetActive(false);
}

void ShopPopup::OnToggleChange(bool) {
    engine::SceneObject* hats = _hatTab.get();
    engine::SceneObject* skins = _skinTab.get();
    if (hats) hats->SetActive(false);
    if (skins) skins->SetActive(false);
    const engine::ui::Toggle* hatToggle = _hatToggle.get();
    const engine::ui::Toggle* skinToggle = _skinToggle.get();
    if (hatToggle && hatToggle->isOn()) {
        if (hats) hats->SetActive(true);
    } else if (skinToggle && skinToggle->isOn()) {
        if (skins) skins->SetActive(true);
    }
}
