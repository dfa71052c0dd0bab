#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/properties/property_tree.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora {

// The framework's configuration: one property tree, read by modules through typed nodes that are
// built on first request and shared while someone holds them.
class Config : public PropertyTree {
 public:
  static constexpr std::string_view kDeserializeError = "Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values";

  Config() = default;
  // Takes over the tree's properties and sub-trees.
  explicit Config(const PropertyTree& tree);

  // The node built from the sub-tree at `key`, or a node of code defaults when the key is absent
  // or its sub-tree does not read. The same object comes back while it is alive and its sub-tree
  // is still the one it was built from.
  template <typename T>
  std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view key) {
    const TypeInfo* type = TypeRegistry::Global().Find<T>();
    if (type == nullptr || !type->CanCreate()) {
      Exceptions::Throw(ArgumentException("The configuration node type is not registered", "T"));
      return nullptr;
    }
    return std::static_pointer_cast<T>(GetNode(key, *type));
  }

  // Merges the patch, then refreshes every live node of a key the patch touches that asks for
  // external updates: it reads afterwards as if freshly built from the patched tree, so a removed
  // key is back at its code default. Each refreshed node raises UpdatedExternally.
  void Update(const PropertyTree& patch) override;

  void ClearWeakReferences() { cache_.clear(); }

 private:
  struct CachedNode {
    std::weak_ptr<void> node;
    std::weak_ptr<PropertyTree> tree;  // empty for a default node
    bool fromTree = false;
    const TypeInfo* type = nullptr;
  };

  std::shared_ptr<void> GetNode(std::string_view key, const TypeInfo& type);
  std::shared_ptr<void> Build(std::string_view key, const TypeInfo& type, const PropertyTreePtr& tree) const;
  void Refresh(const std::string& key, CachedNode& cached);

  std::map<std::pair<std::string, std::type_index>, CachedNode> cache_;
};

}  // namespace Velmora
