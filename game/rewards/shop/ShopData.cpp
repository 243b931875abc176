#include "game/rewards/shop/ShopData.h"

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::string ShopData::IdName() const {
    const char* name = nullptr;
    switch (Type) {
        case ShopItemType::Hat: name = engine::EnumName(HatID); break;
        case ShopItemType::Skin: name = engine::EnumName(SkinID); break;
        case ShopItemType::Vehicle: name = engine::EnumName(VehicleID); break;
    }
    // EnumName can give null, which std::string must not be built from.
    return name ? name : "";
}

std::shared_ptr<const ShopData> ShopData::Load(const std::string& resourcePath) {
    const auto file = engine::Resources::Resolve(resourcePath, {".json"});
    if (!file) {
        engine::Log::Error("Shop item " + resourcePath + " is missing");
        return nullptr;
    }
    const auto text = engine::Resources::ReadText(*file);
    const engine::Json j = text && engine::JsonNestedWithin(*text, engine::kMaxTemplateDepth, true)
                               ? engine::Json::parse(*text, nullptr, false, true)
                               : engine::Json();
    if (!j.is_object()) {
        engine::Log::Error("Shop item " + resourcePath + " is not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<ShopData>();
    engine::LoadContext ctx(file->string());
    if (!engine::FieldCodec<ShopData>::Read(j, *data, ctx)) {
        engine::Log::Error("Shop item " + ctx.error());
        return nullptr;
    }
    data->path = resourcePath;
    return data;
}
