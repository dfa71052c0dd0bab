/*
 * Holds the state and outcome of one asset download or load, and announces its progress and end to
 * listeners. AssetRequest keeps the fields and the rule that a request ends once;
 * ObservedAssetRequest adds events by overriding SetProgress and RaiseFinished, which Finish and
 * CancelDownload call. Whoever drives a request sets its status code, and on failure its error,
 * before calling Finish. A request must be owned by a shared_ptr, since ending it calls
 * shared_from_this.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "framework/assets/i_asset_file_download_request.h"

namespace Engine {
// Declarations are enough here, because a shared_ptr member can point to an incomplete type.
class AssetBundle;
struct TextureImage;
}  // namespace Engine

namespace Velmora::Assets {

// Idle covers both a request not yet begun and one that has ended; IsDone tells them apart.
// CancelDownload acts only in Downloading.
enum class AssetRequestState : std::int32_t { Idle = 0, Downloading = 1, Loading = 2 };

class IAssetRequest {
 public:
  virtual ~IAssetRequest() = default;
  virtual AssetRequestState State() const = 0;
  virtual bool IsDone() const = 0;
  virtual bool IsSuccessful() const = 0;
  virtual const std::string& Error() const = 0;
  virtual void SetError(std::string error) = 0;
  virtual std::int32_t StatusCode() const = 0;
  virtual void SetStatusCode(std::int32_t code) = 0;
  virtual float Progress() const = 0;
  virtual void CancelDownload() = 0;
};

// One download or load of the assets service. It finishes once: IsDone turns true, and bundle and
// texture requests raise Finished.
class AssetRequest : public IAssetRequest, public std::enable_shared_from_this<AssetRequest> {
 public:
  static constexpr std::string_view kCompletedInfo = "Asset request has been completed.";
  static constexpr std::string_view kUnknownError = "Unknown texture request error.";
  static constexpr std::string_view kUnknownErrorLog = "Asset request finished with an unknown error.";
  static constexpr std::string_view kErrorLog = "Asset request finished with an error: \"{0}\".";
  static constexpr std::string_view kNotDownloadingWarning = "Cannot cancel request which is currently not downloading file.";
  static constexpr std::string_view kClientClosedError = "Client closed the request.";

  // Set when the asset has to be downloaded, and then told of a cancel. It stays empty for loads
  // served from disk or memory.
  std::shared_ptr<IAssetFileDownloadRequest> FileDownloadRequest;

  AssetRequestState State() const override { return state_; }
  void SetState(AssetRequestState state) { state_ = state; }
  bool IsDone() const override { return isDone_; }
  bool IsSuccessful() const override { return isSuccessful_; }
  const std::string& Error() const override { return error_; }
  // Finish(false) relies on this: while the error is empty, it replaces the status code with
  // UnknownError.
  void SetError(std::string error) override { error_ = std::move(error); }
  std::int32_t StatusCode() const override { return statusCode_; }
  void SetStatusCode(std::int32_t code) override { statusCode_ = code; }
  float Progress() const override { return progress_; }
  virtual void SetProgress(float value) { progress_ = value; }
  // Only the first call finishes; a request already done stays as it ended.
  virtual void Finish(bool success);
  void CancelDownload() override;

 protected:
  // Called after the request is marked done. A plain AssetRequest announces nothing.
  virtual void RaiseFinished() {}

 private:
  AssetRequestState state_ = AssetRequestState::Idle;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  std::string error_;
  std::int32_t statusCode_ = 0;
  float progress_ = 0.0f;
};

// A request whose progress writes and finish are announced with the request as argument.
template <typename Self>
class ObservedAssetRequest : public AssetRequest {
 public:
  using Pointer = std::shared_ptr<Self>;
  // Finish writes 1 through here before it sets IsDone, so a listener can see full progress on a
  // request that is not done yet.
  void SetProgress(float value) override {
    AssetRequest::SetProgress(value);
    ProgressUpdated.Raise(Me());
  }
  ::Engine::Event<Pointer> ProgressUpdated;
  ::Engine::Event<Pointer> Finished;

 protected:
  void RaiseFinished() override { Finished.Raise(Me()); }

 private:
  // The cast holds only while Self is the class that derives from ObservedAssetRequest<Self>.
  Pointer Me() { return std::static_pointer_cast<Self>(shared_from_this()); }
};

class BundleRequest final : public ObservedAssetRequest<BundleRequest> {
 public:
  // Set before Finished is raised, so a listener can use it; null after a failed load.
  std::shared_ptr<::Engine::AssetBundle> Bundle;
};

class TextureRequest final : public ObservedAssetRequest<TextureRequest> {
 public:
  std::shared_ptr<const ::Engine::TextureImage> LoadedTexture;
};

}  // namespace Velmora::Assets
