#include "game/rewards/shop/ShopCatalogue.h"

#include <mutex>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

ShopCatalogue::ShopCatalogue(std::vector<std::shared_ptr<const ShopData>> items,
                             std::vector<std::shared_ptr<const ShopData>> vehicles)
    : items_(std::move(items)), vehicles_(std::move(vehicles)) {}

std::shared_ptr<const ShopCatalogue> ShopCatalogue::Load(const std::string& path) {
    std::vector<std::shared_ptr<const ShopData>> items, vehicles;
    const auto file = engine::Resources::Resolve(path, {".json"});
    const auto text = file ? engine::Resources::ReadText(*file) : std::nullopt;
    const engine::Json j = text && engine::JsonNestedWithin(*text, engine::kMaxTemplateDepth, true)
                               ? engine::Json::parse(*text, nullptr, false, true)
                               : engine::Json();
    if (!j.is_object()) {
        engine::Log::Error("Shop catalogue " + path + (file ? " is not a JSON object" : " is missing"));
        return std::make_shared<ShopCatalogue>();
    }
    auto read = [&](const char* list, std::vector<std::shared_ptr<const ShopData>>& out, bool vehicleList) {
        auto it = j.find(list);
        if (it == j.end()) return;
        if (!it->is_array()) {
            engine::Log::Error("Shop catalogue " + path + ": " + list + " is not a list");
            return;
        }
        for (const auto& entry : *it) {
            if (!entry.is_string()) {
                engine::Log::Error("Shop catalogue " + path + ": " + list + " holds something that is not a path");
                continue;
            }
            auto data = ShopData::Load(entry.get<std::string>());
            if (!data) continue;
            if ((data->Type == ShopItemType::Vehicle) != vehicleList) {
                engine::Log::Error("Shop catalogue " + path + ": " + data->path + " does not belong in " + list);
                continue;
            }
            out.push_back(std::move(data));
        }
    };
    read("items", items, false);
    read("vehicles", vehicles, true);
    return std::make_shared<ShopCatalogue>(std::move(items), std::move(vehicles));
}

std::shared_ptr<const ShopCatalogue> ShopCatalogue::Shipped() {
    static std::mutex mutex;
    static std::shared_ptr<const ShopCatalogue> shipped;
    // The lock is held through the load, so two threads asking first cannot both read the file.
    std::lock_guard lock(mutex);
    if (!shipped) shipped = Load(Path);
    return shipped;
}

const ShopData* ShopCatalogue::FindHat(HatType id) const {
    for (const auto& d : items_)
        if (d->Type == ShopItemType::Hat && d->HatID == id) return d.get();
    return nullptr;
}

const ShopData* ShopCatalogue::FindSkin(SkinType id) const {
    for (const auto& d : items_)
        if (d->Type == ShopItemType::Skin && d->SkinID == id) return d.get();
    return nullptr;
}

const ShopData* ShopCatalogue::FindVehicle(VehicleType id) const {
    for (const auto& d : vehicles_)
        if (d->VehicleID == id) return d.get();
    return nullptr;
}

const ShopData* ShopCatalogue::FirstOf(ShopItemType type) const {
    for (const auto& d : type == ShopItemType::Vehicle ? vehicles_ : items_)
        if (d->Type == type) return d.get();
    return nullptr;
}
