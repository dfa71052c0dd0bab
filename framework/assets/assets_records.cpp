/*
 * Describes the cache sidecar and the assets configuration to the type registry, field by field,
 * so that the framework JSON can read and write them. The strings are the registered names and
 * stand apart from the C++ members: renaming a member does not change them.
 * EnsureAssetsRecordsRegistered does the same on the global registry.
 */
#include "framework/assets/assets_records.h"

#include "framework/assets/asset_metadata.h"
#include "framework/assets/config/assets_config_node.h"
#include "framework/core/reflection/type_builder.h"

namespace Velmora::Assets {

void RegisterAssetsRecords(TypeRegistry& registry) {
  // One record stands for the whole set: AssetMetadata is the first added below, so finding it
  // means an earlier call has been here. A record registered elsewhere would escape this test.
  if (registry.Find<AssetMetadata>() != nullptr) return;
  registry.Add<AssetMetadata>("Velmora.Assets.AssetMetadata")
      .Field("fileVersion", &AssetMetadata::fileVersion)
      .Field("mimeType", &AssetMetadata::mimeType)
      .Field("fileExtension", &AssetMetadata::fileExtension);
  // Records are added from the inside out: server, variant, resource, then the node that holds
  // them.
  registry.Add<AssetsServerConfig>("Velmora.Assets.AssetsServerConfig").Field("url", &AssetsServerConfig::url);
  registry.Add<AssetsResourceVariant>("Velmora.Assets.AssetsResourceVariant")
      .Field("identifier", &AssetsResourceVariant::identifier)
      .Field("resourceName", &AssetsResourceVariant::resourceName)
      .Field("requiredVersion", &AssetsResourceVariant::requiredVersion)
      .Field("serverRelativePath", &AssetsResourceVariant::serverRelativePath)
      .Field("customServerConfig", &AssetsResourceVariant::customServerConfig)
      .Field("streamingAssetsPath", &AssetsResourceVariant::streamingAssetsPath)
      .Field("versionInStreamingAssets", &AssetsResourceVariant::versionInStreamingAssets);
  registry.Add<AssetsResource>("Velmora.Assets.AssetsResource")
      .Field("identifier", &AssetsResource::identifier)
      .Field("defaultVariant", &AssetsResource::defaultVariant)
      .Field("variants", &AssetsResource::variants);
  registry.Add<Config::AssetsConfigNode>("Velmora.Assets.Config.AssetsConfigNode")
      .Base<ConfigNode>()
      .FormerlyKnownAs("Velmora.Assets.Config.AssetsConfig")
      .Field("timeout", &Config::AssetsConfigNode::timeout)
      .Field("temporaryResourcesRetention", &Config::AssetsConfigNode::temporaryResourcesRetention)
      .Field("serverConfig", &Config::AssetsConfigNode::serverConfig)
      .Field("resources", &Config::AssetsConfigNode::resources);
}

void EnsureAssetsRecordsRegistered() { RegisterAssetsRecords(TypeRegistry::Global()); }

}  // namespace Velmora::Assets
