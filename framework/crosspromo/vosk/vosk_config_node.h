#pragma once

#include <optional>
#include <string>

#include "framework/core/config/config_node.h"
#include "framework/core/config/i_versioned_config_node.h"

namespace Velmora::CrossPromo::Vosk {

// The promotional-ad server connector's settings, node "CrossPromo.Vosk".
class VoskConfigNode : public ConfigNode, public IVersionedConfigNode {
 public:
  static constexpr const char* kKey = "CrossPromo.Vosk";
  static constexpr const char* kTypeName = "Velmora.CrossPromo.Vosk.VoskConfigNode";
  // The development instance of the maker's server.
  static constexpr const char* kDefaultServiceUrl = "https://promo-dev.velmora.example/";
  // The same address as nodes written before the server took TLS hold it.
  static constexpr const char* kPlainDefaultServiceUrl = "http://promo-dev.velmora.example/";
  static constexpr const char* kDefaultBannerHtmlContainer = "https://content.velmora.example/test/banner.html";
  static constexpr const char* kDefaultEditorIdfa = "11122233-0000-0000-0000-000000000000";

  std::string Key() const override { return kKey; }
  // A patch that moves the server reaches the live node, so the next request goes where it says.
  bool WantsExternalUpdates() const override { return true; }

  // Moves the default server's plain-http address to its https form; whether it changed the node.
  bool UpgradeVersion() override;
  // Runs when the node has been read: an old node never sends in the clear.
  void OnRead() { UpgradeVersion(); }

  std::string serviceUrl = kDefaultServiceUrl;
  std::optional<std::string> appStoreId;  // not read: the application identifier comes from the metadata
  bool useDifferentAppIdInEditor = false;  // authoring editor only
  std::optional<std::string> applicationIdentifier;  // authoring editor only
  std::string editorIdfa = kDefaultEditorIdfa;  // authoring editor only
  // The host page of every banner entry.
  std::string bannerHtmlContainer = kDefaultBannerHtmlContainer;
  bool queryForBanners = true;
  bool queryForEmbeddedSquare = true;
  bool queryForInterstitials = true;
  bool queryForRewarded = true;
};

}  // namespace Velmora::CrossPromo::Vosk
