/*
 * Supplies the running build's details from one shared node, filled on the first read. ConfigNode
 * takes it from the framework configuration if that has one, and otherwise builds it from the
 * build stamp. Reset drops the node, and it is also registered with the run state.
 */
#include "framework/core/build_info/build_info.h"

#include "engine/core/run_state.h"
#include "framework/core/build_info/build_stamp.h"
#include "framework/core/config/config.h"
#include "framework/core/metadata/config_source.h"

namespace Velmora {

namespace {

std::shared_ptr<BuildInfoConfigNode>& Node() {
  static std::shared_ptr<BuildInfoConfigNode> node;
  // Read from the run's configuration; the next run reads its own.
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Velmora.BuildInfo", &BuildInfo::Reset), true);
  return node;
}

std::shared_ptr<BuildInfoConfigNode> StampedNode() {
  auto node = std::make_shared<BuildInfoConfigNode>();
  auto date = BuildInfoConfigNode::ParseInvariant(BuildStamp::kBuildDateText);
  // If the date text does not parse, year 1, month 1, day 1 stands in, while the text itself is
  // passed on unchanged.
  node->UpdateBuildInfo(BuildStamp::kProductName, BuildStamp::kVersion, BuildStamp::kBuildNumber,
                        BuildStamp::kBuildDateText, date.value_or(BuildInfoConfigNode::DateTimeValue{1, 1, 1, 0, 0, 0, 0}));
  return node;
}

}  // namespace

const std::shared_ptr<BuildInfoConfigNode>& BuildInfo::ConfigNode() {
  auto& node = Node();
  if (node) return node;
  Config* config = Metadata::ConfigSource();
  if (config != nullptr && config->ContainsKey(BuildInfoConfigNode::kKey)) {
    node = config->GetDeserializedPropertyTree<BuildInfoConfigNode>(BuildInfoConfigNode::kKey);
  }
  // Also covers a null result from the configuration. The stamped node is kept like any other, so
  // a configuration loaded later is not seen until Reset.
  if (!node) node = StampedNode();
  return node;
}

std::string BuildInfo::BuildVersion() { return ConfigNode()->version; }
std::int32_t BuildInfo::BuildNumber() { return ConfigNode()->build; }
std::optional<BuildInfoConfigNode::DateTimeValue> BuildInfo::BuildDateTime() { return ConfigNode()->DateTime(); }
std::string BuildInfo::InfoString() { return ConfigNode()->infoString; }

void BuildInfo::Reset() { Node().reset(); }

}  // namespace Velmora
