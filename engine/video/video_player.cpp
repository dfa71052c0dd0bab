/*
 * Runs a video's playback clock and writes the matching picture into a target texture. Preparing
 * reads the video on a worker and posts the answer back to the main thread, where FinishPreparing
 * stores it and starts playback if it was asked for meanwhile. The time is the master: Update,
 * SetTime and StartPlaying change it, and ShowPicture makes the decoder follow. A ticket marks
 * each preparation so that an outdated answer can be told apart.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/world.h"
#include "engine/video/video_decoder.h"

namespace Engine {
namespace {

constexpr std::string_view kCannotPrepare = "Video '{0}' could not be prepared: ";
constexpr const char* kNoUrl = "no address is set";
constexpr double kEndTolerance = 1e-9;

// One counter for all players, without a lock, so tickets must be taken on a single thread.
std::uint64_t NextTicket() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

// Copies the settings and the address but not the decoder, the video's info or the playing state,
// so a copy has to prepare for itself.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other),
      isLooping(other.isLooping),
      playOnAwake(other.playOnAwake),
      playbackSpeed(other.playbackSpeed),
      renderMode(other.renderMode),
      audioOutputMode(other.audioOutputMode),
      targetTexture(other.targetTexture),
      url_(other.url_) {}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !url_.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  info_.reset();
  preparing_ = false;
  playRequested_ = false;
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  decoder_.reset();
  frame_ = -1;
  // Forgetting the target makes the new video's first picture count as needing a write, even on
  // the same texture.
  shownTarget_.reset();
  // An answer still on its way for the old address no longer matches and is ignored.
  ticket_ = NextTicket();
  if (playOnAwake && IsActiveAndEnabled() && !url_.empty()) Play();
}

void VideoPlayer::Prepare() {
  // After a failure both are unset, so preparing can be tried again.
  if (info_ || preparing_) return;
  if (url_.empty()) {
    Fail(kNoUrl);
    return;
  }
  preparing_ = true;
  ticket_ = NextTicket();
  // The worker holds only values; the answer finds the player again through a handle that reads
  // empty if the player was destroyed meanwhile.
  auto work = [self = Ref<VideoPlayer>(this), ticket = ticket_, url = url_]() {
    std::string error;
    auto info = ProbeVideo(url, error);
    std::shared_ptr<VideoDecoder> decoder;
    if (info) {
      std::string decoderError;
      decoder = VideoDecoder::Open(url, decoderError);
      // Playing on without pictures keeps the time and the events the game relies on.
      if (!decoder) Console::Warning("Video '" + url + "' plays without pictures: " + decoderError);
    }
    PostToMainThread([self, ticket, info, error, decoder]() {
      if (self) self->FinishPreparing(ticket, info, error, decoder);
    });
  };
  if (!WorkerPool::Shared().Post(std::move(work))) {
    preparing_ = false;
    Fail("the worker pool has shut down");
  }
}

void VideoPlayer::FinishPreparing(std::uint64_t ticket, std::optional<VideoInfo> info, const std::string& error,
                                  std::shared_ptr<VideoDecoder> decoder) {
  // If Prepare takes ticket 1, SetUrl 2 and the next Prepare 3, the answer carrying 1 is dropped
  // when it arrives.
  if (ticket != ticket_ || !preparing_) return;
  preparing_ = false;
  if (!info) {
    playRequested_ = false;
    Fail(error);
    return;
  }
  info_ = info;
  decoder_ = std::move(decoder);
  // SetTime may have run before the length was known, so the upper limit is applied now.
  time_ = std::min(time_, info_->length);
  ShowPicture();
  prepareCompleted.Raise(*this);
  // Read after the listeners ran: one that called Stop or Pause has cancelled the start, and one
  // that called Play has already made it.
  if (playRequested_) StartPlaying();
}

void VideoPlayer::Fail(const std::string& reason) {
  std::string message(kCannotPrepare);
  message.replace(message.find("{0}"), 3, url_);
  message += reason;
  Console::Error(message, this);
  errorReceived.Raise(*this, message);
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!info_) {
    playRequested_ = true;
    Prepare();
    return;
  }
  StartPlaying();
}

void VideoPlayer::StartPlaying() {
  playRequested_ = false;
  // Playing again from the end starts over: with a length of 10, a time of 10 becomes 0. A paused
  // video keeps its place.
  if (!paused_ && time_ >= info_->length - kEndTolerance) time_ = 0.0;
  paused_ = false;
  playing_ = true;
  ShowPicture();
  started.Raise(*this);
}

void VideoPlayer::Pause() {
  // Also withdraws a start that is waiting for preparation; only a video that was playing becomes
  // paused.
  playRequested_ = false;
  if (playing_) {
    playing_ = false;
    paused_ = true;
  }
}

// Keeps the info and decoder, so a later Play needs no new preparation. The texture is not touched
// and goes on showing its last picture.
void VideoPlayer::Stop() {
  playRequested_ = false;
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
  // A NaN or infinity would spoil the clock for good, so it is ignored. With a length of 10, -3
  // becomes 0 and 12 becomes 10.
  if (!std::isfinite(seconds)) return;
  time_ = std::max(seconds, 0.0);
  if (info_) time_ = std::min(time_, info_->length);
  ShowPicture();
}

void VideoPlayer::ShowPicture() {
  if (!decoder_ || !targetTexture || renderMode != VideoRenderMode::RenderTexture) return;
  const bool moved = decoder_->SeekTo(time_);
  // A replaced or resized texture needs the picture written again, even when the picture itself
  // has not changed.
  const bool newTarget = shownTarget_.lock() != targetTexture || shownWidth_ != targetTexture->Width() ||
                         shownHeight_ != targetTexture->Height();
  if (!moved && !newTarget) return;
  if (!decoder_->Convert(targetTexture->Width(), targetTexture->Height(), pixels_)) return;
  targetTexture->WritePixels(pixels_);
  shownTarget_ = targetTexture;
  shownWidth_ = targetTexture->Width();
  shownHeight_ = targetTexture->Height();
  // At 25 pictures a second, a picture starting at 0.04 is frame 1. With no known rate, the number
  // counts whole seconds.
  const double rate = FrameRate() > 0.0 ? FrameRate() : 1.0;
  frame_ = static_cast<std::int64_t>(std::llround(decoder_->PictureTime() * rate));
}

void VideoPlayer::Update() {
  if (!playing_ || !info_) return;
  // Video follows the real clock, as sound does; a slowed game does not slow it.
  World* world = World::TryCurrent();
  const double delta = world != nullptr ? world->Clocks().unscaledDeltaTime : 0.0;
  // A negative speed holds the video still rather than running it backwards.
  time_ += delta * std::max(playbackSpeed, 0.0f);
  if (time_ < info_->length - kEndTolerance) {
    ShowPicture();
    return;
  }
  if (isLooping) {
    // Keeps the surplus: with a length of 10, a time of 10.2 goes on at 0.2.
    time_ = std::fmod(time_, info_->length);
    // A time just short of the length passes the end test yet is left unchanged by fmod, and would
    // reach the end again on the next update.
    if (info_->length - time_ <= kEndTolerance) time_ = 0.0;
  } else {
    // The last picture stays; a later Play starts over.
    time_ = info_->length;
    playing_ = false;
  }
  ShowPicture();
  // Raised last, so a listener sees the wrapped or final time and may call Play or SetTime. A
  // frame that spans several loops raises it once.
  loopPointReached.Raise(*this);
}

}  // namespace Engine
