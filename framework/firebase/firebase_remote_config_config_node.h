#pragma once

#include <cstdint>
#include <string>

#include "framework/core/config/config_node.h"

namespace Velmora::Firebase {

// Which remote configuration a development-editor run would use; this program never reads it.
enum class RemoteConfigEditorMode : std::int32_t {
  Disabled = 0,
  UseAndroidConfiguration = 1,
  UseWebglConfiguration = 2,
};

class FirebaseRemoteConfigConfigNode : public ::Velmora::ConfigNode {
 public:
  static constexpr const char* kKey = "core_firebaseRemoteConfig";
  static constexpr const char* kDefaultCoreDiffKey = "CORE_CONFIG_DIFF";
  std::string Key() const override { return kKey; }

  // Editor-run settings, kept so the shipped configuration reads back whole.
  RemoteConfigEditorMode remoteConfigEditorMode = RemoteConfigEditorMode::Disabled;
  std::string appId;
  std::string apiKey;
  std::string projectId;
  // The remote key whose value patches the framework configuration.
  std::string coreDiffKey = kDefaultCoreDiffKey;
};

}  // namespace Velmora::Firebase
