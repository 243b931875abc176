#pragma once
// Plays a video file into a render texture, which interface images (RawImage)
// or sprites then show. Decoding runs on a thread of its own (VideoDecoder);
// each frame the player takes the picture that is due and, only when a
// picture is about to be made, turns it into the texture's pixels. Headless
// runs therefore decode and keep time without drawing, unless a screenshot
// is asked for.
//
//   { "type": "VideoPlayer", "url": "/data/cache3.mp4", "isLooping": true,
//     "targetTexture": "CrossAds/CrossAdsView" }
//
// A file that is not a playable video gets one error line and the texture is
// cleared: the player shows nothing rather than the previous picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTexture.h"

struct AVFrame;

namespace engine {

class VideoDecoder;
class VideoConverter;

// Where the video's sound would go. The games' videos are silent previews:
// sound is never decoded, whatever is chosen here.
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;  // path of the file to play
    bool isLooping = false;
    bool playOnAwake = true;  // plays `url` when the player becomes active, if it has one
    std::shared_ptr<RenderTexture> targetTexture;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

    // A new source stops what plays now; the same one changes nothing.
    void SetUrl(std::string path);
    // Starts the source from its beginning; nothing when it already plays.
    void Play();
    // Stops and forgets the playback; the texture keeps its last picture.
    void Stop();

    bool isPlaying() const { return playing_; }
    // A picture of the current source has arrived.
    bool isPrepared() const { return shown_ > 0; }
    // Seconds of playback since Play (grows across loops).
    double time() const { return time_; }
    // Pictures taken from the decoder since Play, and pictures written into the texture.
    std::uint64_t framesShown() const { return shown_; }
    std::uint64_t framesUploaded() const { return uploaded_; }
    // The error of the last source that failed (empty when none).
    const std::string& lastError() const { return lastError_; }
    // The decoder of the current playback, if any (tests and benchmarks look at it).
    VideoDecoder* decoder() const { return decoder_.get(); }

    // Writes the due picture into the texture now (the draw step does this by itself).
    void UploadPicture();

    // Headless runs advance frames faster than real time and must show the
    // same picture at the same moment every run: in lockstep each frame waits
    // (a bounded while) for the decoder to reach the playback time instead of
    // showing whatever it has. A window plays in real time and never waits.
    static void SetLockstep(bool on) { lockstep_ = on; }
    static bool lockstep() { return lockstep_; }

    static void Describe(TypeInfo<VideoPlayer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ClearTexture();
    void Release();
    void StepRealTime();
    void StepLockstep();
    void TakeDue();

    static inline bool lockstep_ = false;

    std::shared_ptr<VideoDecoder> decoder_;
    std::unique_ptr<VideoConverter> converter_;
    std::shared_ptr<AVFrame> current_;
    std::vector<std::uint8_t> rgba_;
    std::string playingUrl_;
    std::string lastError_;
    double time_ = 0;
    std::uint64_t shown_ = 0, uploaded_ = 0;
    bool playing_ = false;
    bool dirty_ = false;  // `current_` is not in the texture yet
    int hook_ = 0;        // the draw step's hook
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::VideoAudioOutputMode> {
    static constexpr std::pair<engine::VideoAudioOutputMode, const char*> values[] = {
        {engine::VideoAudioOutputMode::None, "None"},
        {engine::VideoAudioOutputMode::AudioSource, "AudioSource"},
        {engine::VideoAudioOutputMode::Direct, "Direct"}};
};
