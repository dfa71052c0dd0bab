#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/properties/ordered_map.h"
#include "framework/core/properties/smart_property.h"

namespace Velmora {

class PropertyTree;
using PropertyPtr = std::shared_ptr<TextProperty>;
using PropertyTreePtr = std::shared_ptr<PropertyTree>;

// A tree of named text values. A key names an entry of this tree; "a/b/c" names "c" inside
// sub-tree "b" inside sub-tree "a". A key holds a property or a sub-tree, never both.
class PropertyTree {
 public:
  static constexpr char kSeparator = '/';
  // The patch value that removes an entry.
  static constexpr std::string_view kNullValue = "null";

  PropertyTree() = default;
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  virtual ~PropertyTree() = default;

  bool ContainsPropertyKey(std::string_view key) const;
  bool ContainsPropertyTreeKey(std::string_view key) const;
  bool ContainsKey(std::string_view key) const;

  // Null when anything along the path is missing.
  PropertyPtr GetProperty(std::string_view key) const;
  // Creates every missing sub-tree along the path and a missing property with the default value.
  PropertyPtr GetProperty(std::string_view key, std::string_view defaultValue);
  PropertyTreePtr GetPropertyTree(std::string_view key) const;

  // Own entries only (no paths). A key already in use is an argument error.
  PropertyPtr AddProperty(std::string key, std::string value);
  PropertyPtr AddProperty(std::string key, PropertyPtr property);
  PropertyPtr AddOrUpdateProperty(std::string_view key, std::string value);
  bool AddPropertyTree(std::string key, PropertyTreePtr tree);
  bool RemoveProperty(std::string_view key);
  bool RemovePropertyTree(std::string_view key);

  const OrderedMap<PropertyPtr>& Properties() const { return properties_; }
  const OrderedMap<PropertyTreePtr>& PropertyTrees() const { return propertyTrees_; }
  void SetProperties(OrderedMap<PropertyPtr> properties) { properties_ = std::move(properties); }
  void SetPropertyTrees(OrderedMap<PropertyTreePtr> trees) { propertyTrees_ = std::move(trees); }

  // The tree stands for a JSON array: its keys are element indexes.
  bool HasSequentialLayout() const { return hasSequentialLayout_; }
  void SetSequentialLayout(bool sequential) { hasSequentialLayout_ = sequential; }

  bool EventsDisabled() const { return disableEvents_; }
  void SetEventsDisabled(bool disabled) { disableEvents_ = disabled; }

  // Merges a patch into this tree. A patch value "null" removes the entry at its key. Property
  // change events, and ObjectChanged of every tree whose entries were added or removed, are raised
  // once the whole patch is in place. Entries are copied from the patch, never shared with it.
  virtual void Update(const PropertyTree& patch);

  // A copy of the whole tree with new property objects and no listeners.
  PropertyTreePtr DeepCopy() const;

  Engine::Event<> ObjectChanged;

 protected:
  virtual void OnObjectChanged();

 private:
  struct PendingChange {
    PropertyPtr property;
    std::string previous;
  };
  struct MergeResult {
    std::vector<PendingChange> changes;
    std::vector<PropertyTree*> restructured;
  };

  void Merge(const PropertyTree& patch, MergeResult& result);
  void RaiseObjectChanged();

  OrderedMap<PropertyPtr> properties_;
  OrderedMap<PropertyTreePtr> propertyTrees_;
  bool hasSequentialLayout_ = false;
  bool disableEvents_ = false;
};

// A copy of one leaf that keeps its JSON form.
PropertyPtr CopyProperty(const TextProperty& property);

}  // namespace Velmora
