#include "framework/core/log/logger_configurator_output_loader.h"

#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/log/logger_output_initializer.h"
#include "framework/core/utility/app_environment.h"

namespace Velmora::FilteredLoggerConfigurator {

void LoggerConfiguratorOutputLoader::Install() {
  FilteredLogger::LoggerOutputInitializer::RegisterLoaderType(
      "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader",
      [] { return std::make_unique<LoggerConfiguratorOutputLoader>(); });
}

BuildKind LoggerConfiguratorOutputLoader::DetectBuildKind() {
  // Before a world exists only the compiled-in flag can tell, and it marks the shipped build.
  bool development = ::Engine::World::TryCurrent() != nullptr ? ::Engine::Application::IsDevelopmentBuild()
                                                             : Runtime::AppEnvironment::IsDevelopmentBuild;
  return development ? BuildKind::Development : BuildKind::Release;
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
  return node_ ? node_->CurrentBuildSettings().autogenerateCategories : true;
}

FilteredLogger::ILoggerOutputConfigLoader::ConfigPointer LoggerConfiguratorOutputLoader::Load() {
  std::shared_ptr<Config> config = ConfigTools::LoadConfig();
  if (!config) return nullptr;
  auto node = config->GetDeserializedPropertyTree<LoggerConfiguratorConfigNode>(LoggerConfiguratorConfigNode::kKey);
  if (!node) return nullptr;
  node->SetBuildKind(DetectBuildKind());
  nodeUpdated_ = node->UpdatedExternally.Connect([this] { OnNodeUpdated(); });
  node_ = std::move(node);
  return node_;
}

void LoggerConfiguratorOutputLoader::OnNodeUpdated() {
  // The same object is the old and the new configuration: the logger drops its entry and builds
  // it again from the patched rules.
  changed_.Raise(node_, node_);
}

}  // namespace Velmora::FilteredLoggerConfigurator
