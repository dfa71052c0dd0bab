#include "framework/core/properties/property_tree.h"

#include <algorithm>
#include <optional>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json_property.h"

namespace Velmora {

namespace {
constexpr std::string_view kUnresolvedPathWarning = "Requested path {0} cannot be resolved in property tree ";
constexpr std::string_view kPropertyExistsMessage =
    "A property with the same key '{0}' already exists in the property tree. Consider using "
    "AddOrUpdateProperty method if you want different behaviour.";
constexpr std::string_view kTreeExistsMessage = "A property tree with the same key '{0}' already exists in the property tree.";
constexpr std::string_view kTreeToPropertyWarning =
    "The change from PropertyTree to Property is not supported for values other than 'null'!";

std::string Format(std::string_view pattern, std::string_view argument) {
  std::string text(pattern);
  auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

// Splits "a/b/c" into "a" and "b/c"; nullopt when the key holds no separator.
std::optional<std::pair<std::string_view, std::string_view>> SplitFirst(std::string_view key) {
  auto at = key.find(PropertyTree::kSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{key.substr(0, at), key.substr(at + 1)};
}

// A patch leaf carries the JSON form of the new value: a number patched to a text must be written
// as a text from now on.
void AdoptForm(TextProperty& target, const TextProperty& source) {
  auto* targetJson = dynamic_cast<Serialization::Json::JsonProperty*>(&target);
  auto* sourceJson = dynamic_cast<const Serialization::Json::JsonProperty*>(&source);
  if (targetJson == nullptr || sourceJson == nullptr) return;
  targetJson->SetObjectType(sourceJson->ObjectType());
  targetJson->SetEnquoteValue(sourceJson->EnquoteValue());
}
}  // namespace

PropertyPtr CopyProperty(const TextProperty& property) {
  if (auto* json = dynamic_cast<const Serialization::Json::JsonProperty*>(&property)) {
    auto copy = std::make_shared<Serialization::Json::JsonProperty>(json->Value(), json->ObjectType());
    copy->SetEnquoteValue(json->EnquoteValue());
    return copy;
  }
  return std::make_shared<TextProperty>(property.Value());
}

bool PropertyTree::ContainsPropertyKey(std::string_view key) const { return GetProperty(key) != nullptr; }

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
  if (propertyTrees_.Contains(key)) return true;
  auto split = SplitFirst(key);
  if (!split) return false;
  const PropertyTreePtr* first = propertyTrees_.Find(split->first);
  return first != nullptr && (*first)->ContainsPropertyTreeKey(split->second);
}

bool PropertyTree::ContainsKey(std::string_view key) const {
  return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key);
}

PropertyPtr PropertyTree::GetProperty(std::string_view key) const {
  if (const PropertyPtr* own = properties_.Find(key)) return *own;
  auto split = SplitFirst(key);
  if (!split) return nullptr;
  PropertyTreePtr tree = GetPropertyTree(split->first);
  return tree ? tree->GetProperty(split->second) : nullptr;
}

PropertyPtr PropertyTree::GetProperty(std::string_view key, std::string_view defaultValue) {
  if (PropertyPtr found = GetProperty(key)) return found;
  PropertyTree* tree = this;
  std::string_view rest = key;
  while (auto split = SplitFirst(rest)) {
    PropertyTreePtr next = tree->GetPropertyTree(split->first);
    if (!next) {
      next = std::make_shared<PropertyTree>();
      if (!tree->AddPropertyTree(std::string(split->first), next)) return nullptr;
    }
    tree = next.get();
    rest = split->second;
  }
  return tree->AddProperty(std::string(rest), std::string(defaultValue));
}

PropertyTreePtr PropertyTree::GetPropertyTree(std::string_view key) const {
  if (const PropertyTreePtr* own = propertyTrees_.Find(key)) return *own;
  auto split = SplitFirst(key);
  if (!split) return nullptr;
  const PropertyTreePtr* first = propertyTrees_.Find(split->first);
  if (first == nullptr) return nullptr;
  const PropertyTree* tree = first->get();
  std::string_view rest = split->second;
  while (true) {
    auto next = SplitFirst(rest);
    std::string_view segment = next ? next->first : rest;
    const PropertyTreePtr* child = tree->propertyTrees_.Find(segment);
    if (child == nullptr) {
      Log::Warning(Format(kUnresolvedPathWarning, key));
      return nullptr;
    }
    if (!next) return *child;
    tree = child->get();
    rest = next->second;
  }
}

PropertyPtr PropertyTree::AddProperty(std::string key, std::string value) {
  return AddProperty(std::move(key), std::make_shared<TextProperty>(std::move(value)));
}

PropertyPtr PropertyTree::AddProperty(std::string key, PropertyPtr property) {
  if (!property) {
    Exceptions::Throw(ArgumentException("Property cannot be null", "property"));
    return nullptr;
  }
  if (properties_.Contains(key) || propertyTrees_.Contains(key)) {
    Exceptions::Throw(ArgumentException(Format(kPropertyExistsMessage, key)));
    return nullptr;
  }
  properties_.Insert(std::move(key), property);
  RaiseObjectChanged();
  return property;
}

PropertyPtr PropertyTree::AddOrUpdateProperty(std::string_view key, std::string value) {
  if (PropertyPtr found = GetProperty(key)) {
    found->SetValue(std::move(value));
    RaiseObjectChanged();
    return found;
  }
  return AddProperty(std::string(key), std::move(value));
}

bool PropertyTree::AddPropertyTree(std::string key, PropertyTreePtr tree) {
  if (!tree) {
    Exceptions::Throw(ArgumentException("Property tree cannot be null", "tree"));
    return false;
  }
  if (properties_.Contains(key) || propertyTrees_.Contains(key)) {
    Exceptions::Throw(ArgumentException(Format(kTreeExistsMessage, key)));
    return false;
  }
  propertyTrees_.Insert(std::move(key), std::move(tree));
  RaiseObjectChanged();
  return true;
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  if (!properties_.Erase(key)) return false;
  RaiseObjectChanged();
  return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  if (!propertyTrees_.Erase(key)) return false;
  RaiseObjectChanged();
  return true;
}

void PropertyTree::Update(const PropertyTree& patch) {
  MergeResult result;
  Merge(patch, result);
  for (const PendingChange& change : result.changes) change.property->SendUpdateEvent(change.previous);
  std::vector<PropertyTree*> seen;
  for (PropertyTree* tree : result.restructured) {
    if (std::find(seen.begin(), seen.end(), tree) != seen.end()) continue;
    seen.push_back(tree);
    tree->RaiseObjectChanged();
  }
}

void PropertyTree::Merge(const PropertyTree& patch, MergeResult& result) {
  bool wasDisabled = std::exchange(disableEvents_, true);
  bool restructured = false;

  for (const auto& [key, patchTree] : patch.propertyTrees_) {
    if (PropertyTreePtr* mine = propertyTrees_.Find(key)) {
      (*mine)->Merge(*patchTree, result);
      continue;
    }
    properties_.Erase(key);
    // Merged into a fresh tree rather than copied, so "null" values inside a new sub-tree add nothing.
    auto added = std::make_shared<PropertyTree>();
    added->hasSequentialLayout_ = patchTree->hasSequentialLayout_;
    MergeResult ignored;
    added->Merge(*patchTree, ignored);
    propertyTrees_.Insert(key, std::move(added));
    restructured = true;
  }

  for (const auto& [key, patchProperty] : patch.properties_) {
    bool removes = patchProperty->Value() == kNullValue;
    if (propertyTrees_.Contains(key)) {
      if (removes) {
        propertyTrees_.Erase(key);
        restructured = true;
      } else {
        Log::Warning(kTreeToPropertyWarning);
      }
    } else if (PropertyPtr* mine = properties_.Find(key)) {
      if (removes) {
        properties_.Erase(key);
        restructured = true;
        continue;
      }
      std::string previous = (*mine)->Value();
      AdoptForm(**mine, *patchProperty);
      if ((*mine)->Update(patchProperty->Value())) result.changes.push_back({*mine, std::move(previous)});
    } else if (!removes) {
      properties_.Insert(key, CopyProperty(*patchProperty));
      restructured = true;
    }
  }

  disableEvents_ = wasDisabled;
  if (restructured) result.restructured.push_back(this);
}

PropertyTreePtr PropertyTree::DeepCopy() const {
  auto copy = std::make_shared<PropertyTree>();
  copy->hasSequentialLayout_ = hasSequentialLayout_;
  for (const auto& [key, property] : properties_) copy->properties_.Insert(key, CopyProperty(*property));
  for (const auto& [key, tree] : propertyTrees_) copy->propertyTrees_.Insert(key, tree->DeepCopy());
  return copy;
}

void PropertyTree::OnObjectChanged() { ObjectChanged.Raise(); }

void PropertyTree::RaiseObjectChanged() {
  if (!disableEvents_) OnObjectChanged();
}

}  // namespace Velmora
