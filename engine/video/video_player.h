#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/video/video_probe.h"

namespace Engine {

enum class VideoRenderMode { RenderTexture, ApiOnly };
enum class VideoAudioOutputMode { None, Direct };

// Plays a video from a file path or an http(s) address. Preparing reads the video's length and size
// on the worker pool; the result, and every event, arrives on the main thread. Playback time runs on
// the frame loop's unscaled clock while the component is active and enabled, so headless runs play
// a video for exactly its length. Pictures are not decoded yet: the target texture is carried for
// the renderer.
class VideoPlayer : public Behaviour {
 public:
  VideoPlayer() = default;
  // A clone takes the settings, not the preparation, the playback or the event handlers (they are
  // usually bound to the original's owner).
  VideoPlayer(const VideoPlayer& other);

  bool isLooping = false;
  // Plays when enabled, and when given a new address while enabled.
  bool playOnAwake = true;
  float playbackSpeed = 1.0f;
  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  // Whatever the renderer draws the pictures into.
  Ref<Object> targetTexture;

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  // At the end of the video, and at each wrap when looping.
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  const std::string& Url() const { return url_; }
  // A new address drops the old one's preparation and playback.
  void SetUrl(std::string url);

  void Prepare();
  bool IsPrepared() const { return info_.has_value(); }
  // Prepares first when needed, then plays; from where it was paused, else from Time().
  void Play();
  void Pause();
  // Stops and rewinds.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }

  double Time() const { return time_; }
  // Seeks, clamped to the video; before preparation the position is kept for the start.
  void SetTime(double seconds);
  // Seconds; 0 until prepared.
  double Length() const { return info_ ? info_->length : 0.0; }
  int Width() const { return info_ ? info_->width : 0; }
  int Height() const { return info_ ? info_->height : 0; }
  double FrameRate() const { return info_ ? info_->frameRate : 0.0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FinishPreparing(std::uint64_t ticket, std::optional<VideoInfo> info, const std::string& error);
  void Fail(const std::string& reason);
  void StartPlaying();

  std::string url_;
  std::optional<VideoInfo> info_;
  std::uint64_t ticket_ = 0;  // the preparation whose answer is awaited; older answers are dropped
  bool preparing_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
};

}  // namespace Engine
