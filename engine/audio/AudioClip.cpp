/*
 * Turns a sound file into a read-only description without an audio device: the leading bytes
 * choose the reader, SDL for WAV or vorbisfile for Ogg, and just the rate, channel count and
 * length are kept. Load puts a process-wide cache in front of FromFile, which itself leaves the
 * cache alone. The template field codec goes through Load and so shares cached clips. Failures
 * come back as null with a message in the optional error string; they are not cached, so a later
 * Load tries the file again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Resources.h"

namespace engine {
namespace {

// Keys are paths as requested: "Sounds/tap" and "Sounds/tap.wav" become two entries even if both
// resolve to one file.
struct Cache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

// The length test comes first, so bytes a short file did not supply are not compared: "WAVE" at
// offset 8 needs n of at least 12.
bool StartsWith(const char* head, std::size_t n, const char* magic, std::size_t at = 0) {
    const std::size_t len = std::strlen(magic);
    return n >= at + len && std::memcmp(head + at, magic, len) == 0;
}

}  // namespace

AudioClipPtr AudioClip::FromFile(const std::filesystem::path& file, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> AudioClipPtr {
        if (error) *error = "audio clip '" + path + "': " + why;
        return nullptr;
    };
    char head[12] = {};
    std::size_t got = 0;
    {
        // The inner scope closes this stream before SDL or vorbisfile opens the file again by
        // name.
        std::ifstream in(file, std::ios::binary);
        if (!in) return fail("cannot read " + file.string());
        in.read(head, sizeof head);
        got = static_cast<std::size_t>(in.gcount());
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path_ = path;
    clip->file_ = file;
    const auto slash = path.find_last_of('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // Drops the last extension only: "click.wav" becomes "click", while a name that starts with
    // its only dot stays whole.
    if (const auto dot = clip->name_.rfind('.'); dot != std::string::npos && dot > 0) clip->name_.resize(dot);

    if (StartsWith(head, got, "RIFF") && StartsWith(head, got, "WAVE", 8)) {
        // SDL reads WAV headers and data without an audio device.
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        // The 1 makes SDL close the file, on failure too. The samples are loaded just to learn
        // their size, then freed.
        if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &spec, &buffer, &bytes))
            return fail(std::string("not a WAV file SDL can read: ") + SDL_GetError());
        SDL_FreeWAV(buffer);
        // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
        // 44100 Hz last 1 second. The check below keeps zero out of both divisions.
        const int frameBytes = spec.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8);
        if (spec.freq <= 0 || frameBytes <= 0) return fail("a WAV file without a sample rate or format");
        clip->format_ = Format::Wav;
        clip->frequency_ = spec.freq;
        clip->channels_ = spec.channels;
        clip->length_ = static_cast<float>(static_cast<double>(bytes) / frameBytes / spec.freq);
    } else if (StartsWith(head, got, "OggS")) {
        OggVorbis_File vf;
        if (ov_fopen(file.c_str(), &vf) != 0) return fail("not an Ogg Vorbis file");
        const vorbis_info* info = ov_info(&vf, -1);
        const double seconds = ov_time_total(&vf, -1);
        // `info` points into `vf`, so its values are copied before ov_clear; afterwards the
        // pointer is only compared with null.
        if (info) {
            clip->frequency_ = static_cast<int>(info->rate);
            clip->channels_ = info->channels;
        }
        ov_clear(&vf);
        if (!info || seconds < 0) return fail("an Ogg Vorbis file without a length");
        clip->format_ = Format::Ogg;
        clip->length_ = static_cast<float>(seconds);
    } else {
        return fail("neither WAV nor OGG");
    }
    return clip;
}

AudioClipPtr AudioClip::Load(const std::string& path, std::string* error) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
    }
    const auto file = Resources::Resolve(path, {"", ".wav", ".ogg"});
    if (!file) {
        if (error) *error = "no audio clip '" + path + "' among the resources";
        return nullptr;
    }
    AudioClipPtr clip = FromFile(*file, path, error);
    if (!clip) return nullptr;
    // The lock is not held while the file is read, so two threads may read the same path. emplace
    // keeps the first entry, and the slower caller gets its own equal clip.
    std::lock_guard lock(cache.mutex);
    cache.clips.emplace(path, clip);
    return clip;
}

// Clips still held elsewhere live on through their shared pointers; the next Load of a path makes
// a new object.
void AudioClip::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().clips.clear();
}

// Null and "" both succeed with no clip. A path that fails to load leaves `v` null and passes
// Load's message on.
bool FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& v, LoadContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return c.Fail("expected the resource path of an audio clip, or null");
    std::string error;
    v = AudioClip::Load(j.get<std::string>(), &error);
    if (!v) return c.Fail(error);
    return true;
}

}  // namespace engine
