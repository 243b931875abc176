#include "sdk/Services.h"

#include "engine/core/Random.h"

namespace sdk {

Services::Services(engine::Engine& engine, Settings settings, std::shared_ptr<Controls> controls,
                   const std::filesystem::path& dataFolder)
    : settings_(std::move(settings)),
      controls_(std::move(controls)),
      video_(engine),
      analytics_(settings_.analytics, engine, controls_, dataFolder),
      remoteConfig_(settings_.remoteConfig, engine, controls_),
      messaging_(settings_.messaging, engine),
      attribution_(dataFolder),
      social_(settings_.social, engine) {
    for (int i = 0; i < 4; ++i)
        // Each network draws its fill from its own source, seeded from the run's seed, so the
        // game's random sequence is left alone.
        ads_[i] =
            std::make_unique<ads::SimulatedRewardedAdSdk>(Settings::kAdKeys[i], settings_.ads[i], engine, controls_,
                                                          video_, engine::Random::CurrentSeed() * 4 + i + 1);
    // A queued "no fill" lasts for the frame in which a rewarded request found no ad.
    std::weak_ptr<Controls> weak = controls_;
    engine.AddHook(engine::FramePhase::Draw, [weak] {
        if (auto c = weak.lock()) c->EndFrame();
    });
}

Services::~Services() = default;

Services* Services::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<Services>() : nullptr;
}

}  // namespace sdk
