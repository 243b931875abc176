// `sounds`: the clips started and stopped since the last `sounds`, in order,
// from the audio backend's record (the null backend headless, the device in a
// window), so a script hears what a player would.
#include <cmath>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"

namespace app {
namespace {

// Four decimals: game time and volumes are floats, whose last digits say nothing.
double Rounded(double v) { return std::round(v * 10000) / 10000; }

CommandResult Sounds(GameApp&, const CommandArgs& a) {
    if (!a.words.empty()) return CommandResult::Fail("sounds takes no arguments");
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return CommandResult::Fail("this build has no audio");
    engine::SoundRecord& record = audio->backend().record();
    const std::size_t dropped = record.dropped();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const engine::SoundEvent& e : record.Take())
        list.push_back({{"event", e.kind == engine::SoundEvent::Kind::Start ? "start" : "stop"},
                        {"clip", e.clip},
                        {"channel", engine::EnumName(e.channel)},
                        {"volume", Rounded(e.volume)},
                        {"loop", e.loop},
                        {"at", Rounded(e.at)}});
    CommandResult r;
    r.fields["sounds"] = list;
    if (dropped) r.fields["dropped"] = dropped;
    return r;
}

[[maybe_unused]] const bool registered = [] {
    Automation::RegisterEverywhere("sounds", Sounds);
    return true;
}();

}  // namespace
}  // namespace app
