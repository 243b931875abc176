#pragma once
// A small badge that lights up when an item of a level is collected. Driven
// from event lists of level objects (InitData, EnableImage).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"

class ItemCollectSuggest : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    std::string spriteDisable, spriteEnable;
    engine::Ref<engine::ui::Image> fillImage;  // kept for the scene; nothing reads it
    int numberItemEarned = 0;

    void InitData(const std::string& sEnable, const std::string& sDisable);
    void EnableImage();

    static void Describe(engine::TypeInfo<ItemCollectSuggest>& t);

private:
    void FitToSize();
};
