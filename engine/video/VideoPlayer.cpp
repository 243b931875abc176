/*
 * Plays a video by running a playback clock and taking the decoded picture that matches it. Play
 * creates a decoder; Update advances time_, takes the newest due frame into current_ and marks it
 * dirty_; the before-render hook then calls UploadPicture, which converts that frame and clears
 * the mark. Update reads the decoder's state after stepping, so a failure seen there is handled in
 * the same frame. Play, Stop, a failure and destruction go through Release, which returns the
 * clock and the shown count to zero.
 */
#include "engine/video/VideoPlayer.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawSystem.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

ENGINE_COMPONENT(VideoPlayer);

void VideoPlayer::Describe(TypeInfo<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("targetTexture", &VideoPlayer::targetTexture)
        .Field("audioOutputMode", &VideoPlayer::audioOutputMode)
        .Method("Play", &VideoPlayer::Play)
        .Method("Stop", &VideoPlayer::Stop);
}

// Constructor and destructor are defined here because the header only forward-declares
// VideoConverter, and the unique_ptr needs the complete type to delete it.
VideoPlayer::VideoPlayer() : converter_(std::make_unique<VideoConverter>()) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string path) {
    if (path == url) return;
    url = std::move(path);
    if (decoder_ && playingUrl_ != url) Stop();
}

void VideoPlayer::Play() {
    if (url.empty()) {
        Log::Warning("Video player '" + gameObject().name() + "' has no video to play");
        return;
    }
    // A file that ran to its end has playing_ false, so calling Play again passes this test and
    // starts it over.
    if (playing_ && playingUrl_ == url) return;
    Release();
    playingUrl_ = url;
    lastError_.clear();
    decoder_ = std::make_shared<VideoDecoder>(url, isLooping);
    playing_ = true;
}

void VideoPlayer::Stop() {
    Release();
    playingUrl_.clear();
}

void VideoPlayer::Release() {
    decoder_.reset();  // joins the decoding thread
    current_.reset();
    playing_ = false;
    dirty_ = false;
    time_ = 0;
    shown_ = 0;
}

void VideoPlayer::OnEnable() {
    if (Engine* e = Engine::Current())
        if (DrawSystem* draw = DrawSystem::Of(*e)) {
            // The hook outlives nothing: it is removed when the player is disabled or destroyed.
            std::weak_ptr<Component> self = weak_from_this();
            hook_ = draw->AddBeforeRender([self] {
                if (auto p = self.lock()) static_cast<VideoPlayer*>(p.get())->UploadPicture();
            });
        }
    if (playOnAwake && !url.empty() && !playing_) Play();
}

// Only the hook goes; the decoder and time_ stay, so enabling the player again continues the
// playback.
void VideoPlayer::OnDisable() {
    if (hook_)
        if (Engine* e = Engine::Current())
            if (DrawSystem* draw = DrawSystem::Of(*e)) draw->RemoveBeforeRender(hook_);
    hook_ = 0;
}

void VideoPlayer::OnDestroy() { Release(); }

void VideoPlayer::Update() {
    if (!decoder_) return;
    if (lockstep_)
        StepLockstep();
    else
        StepRealTime();
    const VideoDecoder::State state = decoder_->state();
    if (state == VideoDecoder::State::Failed) {
        // Copied before Release, which lets go of the decoder holding the text. With decoder_ null
        // the next Update returns early, so the error is logged once.
        lastError_ = decoder_->error();
        Log::Error("Video '" + playingUrl_ + "' cannot be played: " + lastError_);
        Release();
        ClearTexture();
        return;
    }
    // The decoder can end while pictures still wait in its queue, so the player counts as playing
    // until the last one is taken.
    if (state == VideoDecoder::State::Ended && !decoder_->HasFrameReady()) playing_ = false;
}

void VideoPlayer::TakeDue() {
    if (auto due = decoder_->TakeDue(time_)) {
        current_ = std::move(due);
        ++shown_;
        dirty_ = true;
    }
}

void VideoPlayer::StepRealTime() {
    if (decoder_->state() == VideoDecoder::State::Opening) return;  // time starts with the first picture
    time_ += Time::unscaledDeltaTime();
    TakeDue();
}

void VideoPlayer::StepLockstep() {
    constexpr double kPatience = 2.0;  // seconds of real time one frame may wait for the decoder
    const auto start = std::chrono::steady_clock::now();
    if (shown_ > 0) time_ += Time::unscaledDeltaTime();  // time starts with the first picture
    // One wait may not be enough: it also returns when the read-ahead is full. If ten pictures are
    // due and four fit, TakeDue empties the queue and the next round lets the decoder go on. The
    // rounds share one time limit: after 0.5 s the next wait gets 1.5 s.
    for (;;) {
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool reached = decoder_->WaitDecodedPast(time_, kPatience - waited);
        TakeDue();
        const VideoDecoder::State state = decoder_->state();
        // Done when the file ended or failed, or what is left waits for a later time.
        if (!reached || state == VideoDecoder::State::Ended || state == VideoDecoder::State::Failed ||
            decoder_->HasFrameReady())
            return;
    }
}

void VideoPlayer::UploadPicture() {
    if (!dirty_ || !current_ || !targetTexture) return;
    const int w = targetTexture->width(), h = targetTexture->height();
    if (converter_->Convert(*current_, w, h, rgba_)) {
        targetTexture->SetPixels(rgba_.data(), w * 4);
        ++uploaded_;
    }
    // Cleared even when the conversion fails, so a bad frame is tried once and not at each render.
    // The early return above leaves it set, so a texture assigned later still gets the picture.
    dirty_ = false;
}

void VideoPlayer::ClearTexture() {
    if (!targetTexture) return;
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(targetTexture->width()) * targetTexture->height() * 4, 0);
    targetTexture->SetPixels(clear.data(), targetTexture->width() * 4);
}

}  // namespace engine
