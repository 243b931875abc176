#pragma once
// A sound file (WAV or OGG) by resource path ("Sounds/click"), with what is
// known about it without an audio device: its length, rate and channels.
// Templates name clips by path: { "type": "LevelSound", "Tap": "Sounds/tap" }.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

class AudioClip {
public:
    enum class Format { Wav, Ogg };

    const std::string& path() const { return path_; }  // the resource path
    const std::string& name() const { return name_; }  // the last part of the path
    const std::filesystem::path& file() const { return file_; }
    Format format() const { return format_; }
    float length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // A clip by resource path (extension optional), cached. Null when the file
    // is missing or not a sound we read; `error` says which.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string* error = nullptr);
    // A clip read from a file outside the resources (tests, tools).
    static std::shared_ptr<const AudioClip> FromFile(const std::filesystem::path& file, const std::string& path,
                                                     std::string* error = nullptr);
    static void ClearCache();

private:
    std::string path_, name_;
    std::filesystem::path file_;
    Format format_ = Format::Wav;
    float length_ = 0;
    int frequency_ = 0, channels_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A clip field: its resource path, or null for none. A path that does not load
// fails the template.
template <>
struct FieldCodec<AudioClipPtr> {
    static bool Read(const Json& j, AudioClipPtr& v, LoadContext& c);
    static Json Write(const AudioClipPtr& v) { return v ? Json(v->path()) : Json(); }
};

}  // namespace engine
