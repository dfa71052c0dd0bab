#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "framework/core/properties/property_tree.h"

namespace Velmora {

// The base of every configuration node: a typed view of one top-level key of the configuration,
// whose fields keep their code defaults for every key the configuration does not hold.
class ConfigNode {
 public:
  virtual ~ConfigNode() = default;

  virtual std::string Key() const = 0;
  // Whether a remote patch refreshes a live node in place.
  virtual bool WantsExternalUpdates() const { return false; }
  virtual bool SupportsCache() const { return false; }
  virtual void OnWillSerialize() {}
  virtual void OnDeserialization() {}
  virtual bool IsValid() const { return true; }
  virtual bool Validate() { return true; }
  virtual void OnOwnerContainerUpdated() {}
  virtual void OnContentExternallyUpdated() {}

  bool useThisConfig = true;
  bool isUpToDateWithConfig = false;
  // Raised after a patch refreshed this node.
  Engine::Event<> UpdatedExternally;
};

// A node that also keeps the free-form data its class does not declare.
class SerializedConfigNode : public ConfigNode {
 public:
  PropertyTreePtr genericData = std::make_shared<PropertyTree>();
};

// A plain-record node whose key is its type's name; remote patches refresh it in place.
class JsonConfigNode : public ConfigNode {
 public:
  std::string Key() const override;
  bool WantsExternalUpdates() const override { return true; }
};

}  // namespace Velmora
