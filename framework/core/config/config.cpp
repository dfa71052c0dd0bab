/*
 * Builds typed nodes from configuration sub-trees, shares them through weak pointers and refreshes
 * live ones after a patch. GetNode answers from the cache or calls Build; Update merges first,
 * then Refresh builds a second node from the merged tree and copies its fields into the live one,
 * so holders keep their pointer. Callers own the nodes; the cache does not keep them alive.
 */
#include "framework/core/config/config.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/exception.h"
#include "framework/core/config/config_node.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json_value.h"

namespace Velmora {

namespace {
std::string TypeNameOf(const std::exception& error) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(error).name();
  // The demangler allocates with malloc, hence free, which also accepts null.
  std::free(demangled);
  return name;
}

std::string Fill(std::string text, std::string_view marker, std::string_view value) {
  auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

ConfigNode* AsConfigNode(const TypeInfo& type, void* object) {
  const TypeInfo* nodeType = TypeRegistry::Global().Find<ConfigNode>();
  return nodeType ? static_cast<ConfigNode*>(type.CastTo(*nodeType, object)) : nullptr;
}
}  // namespace

std::string JsonConfigNode::Key() const {
  // typeid on the dereferenced object gives the derived type; an unregistered one yields an empty
  // key.
  const TypeInfo* type = TypeRegistry::Global().Find(std::type_index(typeid(*this)));
  return type ? std::string(type->Name()) : std::string();
}

Config::Config(const PropertyTree& tree) { ShareEntriesOf(tree); }

std::shared_ptr<void> Config::GetNode(std::string_view key, const TypeInfo& type) {
  PropertyTreePtr tree = GetPropertyTree(key);
  CachedNode& cached = cache_[{std::string(key), type.Type()}];
  // An expired tree and no tree both lock to null, so fromTree is what stops a node built from a
  // since-removed sub-tree from passing as a default node.
  if (auto alive = cached.node.lock(); alive && cached.fromTree == (tree != nullptr) &&
                                       (!tree || cached.tree.lock() == tree)) {
    return alive;
  }
  std::shared_ptr<void> node = Build(key, type, tree);
  cached = {node, tree, tree != nullptr, &type};
  return node;
}

std::shared_ptr<void> Config::Build(std::string_view key, const TypeInfo& type, const PropertyTreePtr& tree) const {
  std::shared_ptr<void> node = type.Create();
  if (!tree) return node;
  try {
    Serialization::Json::detail::ReadRecord(type, node.get(), *tree);
    return node;
  } catch (const std::exception& error) {
    auto* ours = dynamic_cast<const Engine::Exception*>(&error);
    std::string message(kDeserializeError);
    message = Fill(std::move(message), "{0}", key);
    message = Fill(std::move(message), "{1}", TypeNameOf(error));
    message = Fill(std::move(message), "{2}", error.what());
    message = Fill(std::move(message), "{3}", ours ? ours->StackTrace() : std::string());
    Log::Error(message);
    // The failed read may have filled some fields already, so a new node is returned instead.
    return type.Create();
  }
}

void Config::Update(const PropertyTree& patch) {
  PropertyTree::Update(patch);
  auto touched = [&](const std::string& key) {
    // A "null" that removes a sub-tree arrives as a property, so both collections are checked.
    return patch.PropertyTrees().Contains(key) || patch.Properties().Contains(key);
  };
  for (auto& [id, cached] : cache_) {
    if (touched(id.first)) Refresh(id.first, cached);
  }
}

void Config::Refresh(const std::string& key, CachedNode& cached) {
  // Holding this pointer keeps the node alive even if a listener drops its own during the event.
  std::shared_ptr<void> live = cached.node.lock();
  if (!live) return;
  ConfigNode* node = AsConfigNode(*cached.type, live.get());
  if (node == nullptr || !node->WantsExternalUpdates()) return;
  PropertyTreePtr tree = GetPropertyTree(key);
  std::shared_ptr<void> fresh = Build(key, *cached.type, tree);
  for (const FieldInfo& field : cached.type->Fields()) field.copy(live.get(), fresh.get());
  // Recording the new tree lets the next GetNode return this same object.
  cached.tree = tree;
  cached.fromTree = tree != nullptr;
  node->OnContentExternallyUpdated();
  node->UpdatedExternally.Raise();
}

}  // namespace Velmora
