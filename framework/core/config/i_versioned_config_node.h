#pragma once

namespace Velmora {

// A configuration node that can bring an older form of itself up to date.
class IVersionedConfigNode {
 public:
  virtual ~IVersionedConfigNode() = default;
  // True when it changed the node.
  virtual bool UpgradeVersion() = 0;
};

}  // namespace Velmora
