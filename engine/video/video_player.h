#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "engine/video/video_probe.h"

namespace Engine {

class VideoDecoder;

enum class VideoRenderMode { RenderTexture, ApiOnly };
enum class VideoAudioOutputMode { None, Direct };

// Plays a video from a file path or an http(s) address. Preparing reads the video's length and size
// and opens its decoder on the worker pool; the result, and every event, arrives on the main thread.
// Playback time runs on the frame loop's unscaled clock while the component is active and enabled,
// so headless runs play a video for exactly its length.
//
// In RenderTexture mode the picture at the playback time is decoded on the main thread each frame it
// changes, scaled to the target texture's size and written into it, headless as well as in a
// window; an image or a material that shows the texture shows the video. The sound is not played.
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
  // Where the pictures go in RenderTexture mode; none decodes nothing.
  std::shared_ptr<RenderTexture> targetTexture;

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
  // The index of the picture last written to the target (by its start time and the frame rate);
  // -1 before the first.
  std::int64_t Frame() const { return frame_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FinishPreparing(std::uint64_t ticket, std::optional<VideoInfo> info, const std::string& error,
                       std::shared_ptr<VideoDecoder> decoder);
  void Fail(const std::string& reason);
  void StartPlaying();
  // Writes the picture at the playback time into the target when it differs from the last one.
  void ShowPicture();

  std::string url_;
  std::optional<VideoInfo> info_;
  std::uint64_t ticket_ = 0;  // the preparation whose answer is awaited; older answers are dropped
  bool preparing_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  std::shared_ptr<VideoDecoder> decoder_;
  std::vector<std::uint8_t> pixels_;
  std::weak_ptr<RenderTexture> shownTarget_;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  std::int64_t frame_ = -1;
};

}  // namespace Engine
