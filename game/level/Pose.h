#pragma once
// One pose of a level's characters: line drawings and skeletons shown and
// hidden together, faded in when shown.
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class LineRenderer;
class SkeletonPlayer;
}  // namespace engine

class Pose : public engine::Component {
public:
    std::vector<engine::Ref<engine::LineRenderer>> lines;
    std::vector<engine::Ref<engine::SkeletonPlayer>> anim;
    float duration = 0.5f;
    bool isBefor = false;
    engine::EventList actionFadeIn;

    void FadeIn();
    void FadeOut();
    void Hide();

    static void Describe(engine::TypeInfo<Pose>& t) {
        t.Field("isBefor", &Pose::isBefor)
            .Field("actionFadeIn", &Pose::actionFadeIn)
            .Method("FadeIn", &Pose::FadeIn)
            .Method("FadeOut", &Pose::FadeOut)
            .Method("Hide", &Pose::Hide);
    }

protected:
    void Start() override;

private:
    void Collect();
    bool collected_ = false;
    bool shown_ = false;
};
