// The two date-and-time readers on arbitrary text: the stored round-trip
// pattern "O" and the ISO 8601 of `--clock` and the `clock` command. Whatever
// they accept is a real calendar time that writes back and reads again as the
// same instant; a text in "O" without a zone writes back letter for letter.
#include <cstdint>
#include <string>

#include "engine/core/DeviceClock.h"
#include "game/foundation/RoundTripTime.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::string Describe(const engine::DateTime& t) {
    return "ticks " + std::to_string(t.ticks) + " kind " + std::to_string(static_cast<int>(t.kind)) + " offset " +
           std::to_string(t.offsetMinutes);
}

void CheckCalendar(const engine::DateTime& t, const std::string& text) {
    const std::string where = text + " -> " + Describe(t);
    FUZZ_CHECK(t.ticks >= 0, where);
    FUZZ_CHECK(t.Year() >= 1 && t.Year() <= 9999, where);
    FUZZ_CHECK(t.Month() >= 1 && t.Month() <= 12, where);
    FUZZ_CHECK(t.Day() >= 1 && t.Day() <= 31, where);
    FUZZ_CHECK(t.Hour() >= 0 && t.Hour() <= 23, where);
    FUZZ_CHECK(t.Minute() >= 0 && t.Minute() <= 59, where);
    FUZZ_CHECK(t.Second() >= 0 && t.Second() <= 59, where);
    FUZZ_CHECK(t.offsetMinutes >= -14 * 60 && t.offsetMinutes <= 14 * 60, where);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    // A device an hour east of UTC, so that zones are converted.
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto t = RoundTripTime::Parse(text)) {
        CheckCalendar(*t, text);
        const std::string again = RoundTripTime::Format(*t);
        auto back = RoundTripTime::Parse(again);
        FUZZ_CHECK(back.has_value(), text + " wrote back as " + again + ", which does not read");
        FUZZ_CHECK(back->ticks == t->ticks && back->kind == t->kind && back->offsetMinutes == t->offsetMinutes,
                   text + " -> " + again + " -> " + Describe(*back));
        if (t->kind == engine::DateTime::Kind::Unspecified) FUZZ_CHECK(again == text, text + " -> " + again);
    }

    if (auto t = engine::ParseIso8601(text)) {
        CheckCalendar(*t, text);
        // Pattern "O" is ISO 8601 too: the same instant must read back through either reader.
        const std::string again = RoundTripTime::Format(*t);
        auto back = engine::ParseIso8601(again);
        FUZZ_CHECK(back.has_value(), text + " wrote back as " + again + ", which does not read");
        FUZZ_CHECK(back->ticks == t->ticks && back->kind == t->kind && back->offsetMinutes == t->offsetMinutes,
                   text + " -> " + again + " -> " + Describe(*back));
    }
    return 0;
}
