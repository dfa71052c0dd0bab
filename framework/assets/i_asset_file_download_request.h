#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velmora::Assets {

// One file download into the asset cache, as callers see it. Records are shared: one handed to a
// callback stays valid after the call for as long as the caller keeps it.
class IAssetFileDownloadRequest {
 public:
  using Pointer = std::shared_ptr<IAssetFileDownloadRequest>;
  using ProgressCallback = std::function<void(float)>;
  using Callback = std::function<void(const Pointer&)>;

  virtual ~IAssetFileDownloadRequest() = default;

  virtual bool IsDone() const = 0;
  virtual bool IsSuccessful() const = 0;
  virtual std::int32_t StatusCode() const = 0;
  virtual void SetStatusCode(std::int32_t code) = 0;
  virtual std::string Error() const = 0;
  // Absolute path of where the data goes (after a success, the stored file).
  virtual std::string DestinationPath() const = 0;
  // Relative to the persistent-data folder; set on success.
  virtual const std::string& DownloadedFileLocation() const = 0;
  virtual const std::string& FileUrl() const = 0;
  virtual void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) = 0;
  virtual void StartDownload() = 0;
  virtual void CancelDownload() = 0;
};

}  // namespace Velmora::Assets
