#include "framework/core/initialization/plugins_remote_config_handler.h"

#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/core.h"

namespace Velmora {

PluginsRemoteConfigHandler::~PluginsRemoteConfigHandler() { Unsubscribe(); }

void PluginsRemoteConfigHandler::Initialize(std::function<void()> configurationDownloaded) {
  std::shared_ptr<Config> config = Core::Config();
  auto node = config ? config->GetDeserializedPropertyTree<PluginsRemoteHandlerConfig>(PluginsRemoteHandlerConfig::kKey)
                     : std::make_shared<PluginsRemoteHandlerConfig>();
  coreDiffKey_ = node ? node->coreDiffKey : std::string();
  if (!coreDiffKey_.empty() && !subscribed_) {
    Core::InitializationSucceeded().Add(onCoreInitialized_);
    subscribed_ = true;
  }
  if (configurationDownloaded) configurationDownloaded();
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> callback) {
  Unsubscribe();
  if (callback) callback();
}

void PluginsRemoteConfigHandler::OnCoreInitialized() {
  Unsubscribe();
  // The patch comes from the plug-in service's remote configuration once that service is ready.
  // The plug-in service is not part of this build, so there is never a patch to apply here.
  if (!Core::Plugins()) return;
}

void PluginsRemoteConfigHandler::Unsubscribe() {
  if (!subscribed_) return;
  Core::InitializationSucceeded().Remove(onCoreInitialized_);
  subscribed_ = false;
}

}  // namespace Velmora
