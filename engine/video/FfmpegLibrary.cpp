/*
 * Opens the FFmpeg libraries at run time and fills the function table of Ffmpeg exactly once. Load
 * and Get both go through Instance, which keeps the table, the outcome and the error text for the
 * rest of the process.
 */
#include "engine/video/FfmpegLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// Two steps are needed: # alone would turn the macro's name into text instead of its value.
#define TAPSTORY_STRINGIFY_(x) #x
#define TAPSTORY_STRINGIFY(x) TAPSTORY_STRINGIFY_(x)
// The sonames of the FFmpeg the headers come from.
const char* const kFormat = "libavformat.so." TAPSTORY_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char* const kCodec = "libavcodec.so." TAPSTORY_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
const char* const kUtil = "libavutil.so." TAPSTORY_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
const char* const kScale = "libswscale.so." TAPSTORY_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

struct Loaded {
    Ffmpeg api;
    bool ok = false;
    std::string error;
};

// call_once makes concurrent first callers wait for one attempt; a failed attempt is remembered
// and not repeated.
Loaded& Instance() {
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        SharedLibrary format, codec, util, scale;
        std::string& error = loaded.error;
        if (!util.Open({kUtil}, &error) || !codec.Open({kCodec}, &error) || !format.Open({kFormat}, &error) ||
            !scale.Open({kScale}, &error))
            return;
        bool ok = true;
// After the first function that fails to bind, ok stays false and the remaining ones are skipped.
#define TAPSTORY_FFMPEG_BIND(lib, name) ok = ok && lib.Bind(loaded.api.name, #name, &error);
        TAPSTORY_FFMPEG_FUNCTIONS(TAPSTORY_FFMPEG_BIND)
#undef TAPSTORY_FFMPEG_BIND
        loaded.ok = ok;
        // FFmpeg would write its own lines to stderr; a failure gets one line of ours instead.
        if (ok) loaded.api.av_log_set_level(AV_LOG_QUIET);
    });
    return loaded;
}

}  // namespace

const Ffmpeg* Ffmpeg::Load(std::string* error) {
    Loaded& l = Instance();
    if (!l.ok && error) *error = "FFmpeg is not available: " + l.error;
    return l.ok ? &l.api : nullptr;
}

const Ffmpeg& Ffmpeg::Get() { return Instance().api; }

}  // namespace engine
