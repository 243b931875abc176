// Video in the browser. FFmpeg is not part of the web build, and the browser's
// own player is not wired yet: a decoder fails at once with its reason, so the
// player reports the failure through its usual callbacks.
#include "engine/video/VideoDecoder.h"

namespace engine {

VideoDecoder::VideoDecoder(std::filesystem::path file, bool loop, std::size_t aheadFrames)
    : file_(std::move(file)), loop_(loop), ahead_(aheadFrames) {
    Fail("video playback is not available in this web build");
}

VideoDecoder::~VideoDecoder() = default;

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoDecoder::Fail(std::string why) {
    std::lock_guard lock(mutex_);
    error_ = std::move(why);
    state_ = State::Failed;
}

std::shared_ptr<AVFrame> VideoDecoder::TakeDue(double, std::size_t* dropped) {
    if (dropped) *dropped = 0;
    return nullptr;
}

bool VideoDecoder::HasFrameReady() const { return false; }
bool VideoDecoder::WaitDecodedPast(double, double) { return true; }

VideoConverter::~VideoConverter() = default;
bool VideoConverter::Convert(const AVFrame&, int, int, std::vector<std::uint8_t>&) { return false; }

}  // namespace engine
