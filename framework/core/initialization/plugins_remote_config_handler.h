#pragma once

#include <functional>
#include <string>

#include "engine/core/delegate.h"
#include "framework/core/initialization/i_remote_config_handler.h"

namespace Velmora {

// The framework's default remote-configuration handler: never awaited. After start-up it would
// apply the plug-in service's value at "coreDiffKey" as a configuration patch; without a plug-in
// service (this game installs none) it applies nothing.
class PluginsRemoteConfigHandler final : public IRemoteConfigHandler {
 public:
  static constexpr const char* kTypeName = "Velmora.Initialization.PluginsRemoteConfigHandler";

  PluginsRemoteConfigHandler() = default;
  ~PluginsRemoteConfigHandler() override;
  PluginsRemoteConfigHandler(const PluginsRemoteConfigHandler&) = delete;
  PluginsRemoteConfigHandler& operator=(const PluginsRemoteConfigHandler&) = delete;

  bool IsAwaitable() const override { return false; }
  void Initialize(std::function<void()> configurationDownloaded) override;
  void Deinitialize(std::function<void()> callback) override;

  bool IsWaitingForCore() const { return subscribed_; }
  const std::string& CoreDiffKey() const { return coreDiffKey_; }

 private:
  void OnCoreInitialized();
  void Unsubscribe();

  std::string coreDiffKey_;
  bool subscribed_ = false;
  Engine::Delegate<void()> onCoreInitialized_{this, &PluginsRemoteConfigHandler::OnCoreInitialized};
};

}  // namespace Velmora
