/*
 * Stores an ordered set of keyed leaves and sub-trees and resolves paths such as "a/b/c" through
 * them. Each entry is a compact slot whose leaf text lies in the slot itself, in a text store that
 * related trees share, or in a property object made when one is needed. Lookups go through
 * FindOwn, while additions and removals go through Append and EraseSlot, which keep the slots, the
 * object lists and the lookup index in agreement. The public editing methods then raise
 * ObjectChanged. Update works in two steps: it merges the whole patch first and sends the
 * notifications afterwards.
 */
#include "framework/core/properties/property_tree.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json_property.h"

namespace Velmora {

using detail::TreeSlot;
using detail::TreeText;
using Serialization::Json::JsonObjectType;
using Serialization::Json::JsonProperty;

namespace {
constexpr std::string_view kUnresolvedPathWarning = "Requested path {0} cannot be resolved in property tree ";
constexpr std::string_view kPropertyExistsMessage =
    "A property with the same key '{0}' already exists in the property tree. Consider using "
    "AddOrUpdateProperty method if you want different behaviour.";
constexpr std::string_view kTreeExistsMessage = "A property tree with the same key '{0}' already exists in the property tree.";
constexpr std::string_view kTreeToPropertyWarning =
    "The change from PropertyTree to Property is not supported for values other than 'null'!";
// Up to this many entries a scan is cheaper than a hash table.
constexpr std::size_t kLinearLookupLimit = 8;

// Replaces the first "{0}" only; a pattern without one comes back unchanged.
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

std::uint64_t HashText(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The cast keeps characters above 127 from being sign-extended, which would make the hash depend
  // on whether char is signed.
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}
std::uint64_t HashIndex(std::uint32_t index) { return (index + 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull; }

// A key as it is looked up: an element index or a text.
struct LookupKey {
  explicit LookupKey(std::string_view key) : text(key) { isIndex = detail::AsIndexKey(key, index); }
  std::string_view text;
  std::uint32_t index = 0;
  bool isIndex = false;
  // Must pick the same hash as the code that fills the table in FindOwn and Append, or a stored
  // key would be searched for in the wrong cells.
  std::uint64_t Hash() const { return isIndex ? HashIndex(index) : HashText(text); }
};
}  // namespace

namespace detail {

// Accepts only the form that turning the number back into text would give: "0" and "17" pass, "",
// "007" and "-1" do not. KeyOf relies on this, since an index key keeps no text of its own.
// Rejected keys are stored as text.
bool AsIndexKey(std::string_view key, std::uint32_t& index) {
  // Ten digits are enough for any 32-bit number and cannot overflow the 64-bit sum below.
  if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return false;
  std::uint64_t value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > TreeSlot::kMaxIndex) return false;
  index = static_cast<std::uint32_t>(value);
  return true;
}

void TreeText::Trim() {
  // Gives memory back only when much of it is unused: with 10,000 bytes stored, the capacity must
  // exceed 24,096. Shrinking may move the bytes, so views into the store do not survive it.
  if (bytes_.capacity() > 2 * bytes_.size() + 4096) bytes_.shrink_to_fit();
}

std::uint32_t TreeText::Reserve32(std::size_t more) {
  // Offsets are 32 bits wide. The 5 covers the longest length prefix AppendKey can write. The
  // check comes before any growth, so a failure leaves the store as it was; the callers do the
  // growing.
  if (bytes_.size() + more + 5 > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("The text of one property tree cannot exceed 4 GB");
  }
  return static_cast<std::uint32_t>(bytes_.size());
}

// Returns where the text starts. Its length is not stored, so the caller has to keep it, unlike
// with AppendKey.
std::uint32_t TreeText::Append(std::string_view text) {
  const std::uint32_t offset = Reserve32(text.size());
  if (text.empty()) return offset;
  const char* begin = bytes_.data();
  if (text.data() >= begin && text.data() < begin + bytes_.size()) {
    // The text is already in this store (a tree merged with a part of its own document): growing
    // may move it, so it is copied from its new place.
    const std::size_t from = static_cast<std::size_t>(text.data() - begin);
    bytes_.resize(bytes_.size() + text.size());
    std::memcpy(bytes_.data() + offset, bytes_.data() + from, text.size());
    return offset;
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return offset;
}

// Writes the key's length before its bytes, so that a slot needs just one offset for a key. The
// length goes out in groups of seven bits, lowest first, with the high bit set while more follow:
// 300 becomes 0xAC, 0x02. An empty key still gets one zero byte.
std::uint32_t TreeText::AppendKey(std::string_view key) {
  const std::uint32_t offset = Reserve32(key.size());
  char prefix[5];
  std::size_t prefixSize = 0;
  std::size_t size = key.size();
  do {
    auto byte = static_cast<unsigned char>(size & 0x7F);
    size >>= 7;
    if (size != 0) byte |= 0x80;
    prefix[prefixSize++] = static_cast<char>(byte);
  } while (size != 0);
  const char* begin = bytes_.data();
  const bool aliased = !key.empty() && key.data() >= begin && key.data() < begin + bytes_.size();
  const std::size_t from = aliased ? static_cast<std::size_t>(key.data() - begin) : 0;
  bytes_.resize(offset + prefixSize + key.size());
  std::memcpy(bytes_.data() + offset, prefix, prefixSize);
  // A key already in this store is copied from where it is now, after growing.
  if (!key.empty()) std::memcpy(bytes_.data() + offset + prefixSize, aliased ? bytes_.data() + from : key.data(), key.size());
  return offset;
}

// Reads back what AppendKey wrote: 0xAC gives 44, 0x02 shifted by seven gives 256, together 300.
// The returned view points into the store and is valid only until the store next moves.
std::string_view TreeText::Key(std::uint32_t offset) const {
  std::size_t size = 0;
  int shift = 0;
  std::size_t at = offset;
  while (true) {
    auto byte = static_cast<unsigned char>(bytes_[at++]);
    size |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    shift += 7;
  }
  return {bytes_.data() + at, size};
}

// Builds a tree from finished slots without raising events or checking for duplicate keys. Each
// tree slot must already hold its position in trees, and the two flags are taken as given: FindOwn
// would miss keys if inIndexOrder were wrongly true.
PropertyTreePtr TreeAssembler::Make(std::shared_ptr<TreeText> text, const TreeSlot* slots, std::size_t count,
                                    std::vector<PropertyTreePtr>& trees, bool sequential, bool inIndexOrder) {
  auto tree = std::make_shared<PropertyTree>();
  tree->text_ = std::move(text);
  tree->slots_.assign(slots, slots + count);
  tree->trees_.assign(std::make_move_iterator(trees.begin()), std::make_move_iterator(trees.end()));
  // The pointers have been moved out; clearing leaves the caller an empty list to fill again.
  trees.clear();
  tree->treeCount_ = static_cast<std::uint32_t>(tree->trees_.size());
  tree->hasSequentialLayout_ = sequential;
  tree->inIndexOrder_ = inIndexOrder;
  return tree;
}

}  // namespace detail

// Open addressing over slot positions, made for a tree with many entries the first time one is
// looked up by key.
struct PropertyTree::KeyIndex {
  std::vector<std::uint32_t> table;  // position + 1; 0 is a free cell
  // Filled cells, compared with the table size in Append to keep at least half of them free.
  std::size_t count = 0;

  // Works as a remainder only because the table size is a power of two.
  std::size_t Mask() const { return table.size() - 1; }
};

// Defined after KeyIndex because destroying index_ needs the complete type.
PropertyTree::PropertyTree() = default;
PropertyTree::~PropertyTree() = default;

// Keeps the value and, for a JSON property, its kind and quoting. Any other subclass becomes a
// plain TextProperty.
PropertyPtr CopyProperty(const TextProperty& property) {
  if (auto* json = dynamic_cast<const JsonProperty*>(&property)) {
    auto copy = std::make_shared<JsonProperty>(json->Value(), json->ObjectType());
    copy->SetEnquoteValue(json->EnquoteValue());
    return copy;
  }
  return std::make_shared<TextProperty>(property.Value());
}

// ---- Entries ------------------------------------------------------------------------------------

std::string_view PropertyTree::Entry::Text() const { return tree_->LeafText(*slot_); }

JsonObjectType PropertyTree::Entry::Kind() const {
  if (slot_->IsPlain()) return JsonObjectType::String;
  // Once a property object exists it has the last word: Merge changes the kind on the object and
  // leaves the slot's own bits alone. The cast is valid because slots of properties that are not
  // JsonProperty are marked plain.
  if (slot_->GetStorage() == TreeSlot::Storage::Object) {
    return static_cast<const JsonProperty&>(*tree_->properties_[slot_->ObjectIndex()]).ObjectType();
  }
  return slot_->Kind();
}

bool PropertyTree::Entry::EnquoteValue() const {
  if (slot_->IsPlain()) return true;
  if (slot_->GetStorage() == TreeSlot::Storage::Object) {
    return static_cast<const JsonProperty&>(*tree_->properties_[slot_->ObjectIndex()]).EnquoteValue();
  }
  return slot_->Enquote();
}

// Null means the leaf is still mere text. Ask this of leaves only: a tree slot holds an object
// index too, but that one counts in trees_.
const TextProperty* PropertyTree::Entry::MadeProperty() const {
  return slot_->GetStorage() == TreeSlot::Storage::Object ? tree_->properties_[slot_->ObjectIndex()].get() : nullptr;
}

const PropertyTreePtr& PropertyTree::Entry::Tree() const { return tree_->trees_[slot_->ObjectIndex()]; }

// An index key is written as digits into the returned KeyText itself, while a text key is a view
// into the shared store.
PropertyTree::KeyText PropertyTree::KeyOf(const TreeSlot& slot) const {
  KeyText key;
  if (slot.KeyIsIndex()) {
    key.isIndex_ = true;
    auto [end, error] = std::to_chars(key.digits_, key.digits_ + sizeof key.digits_, slot.KeyIndex());
    key.size_ = static_cast<std::uint8_t>(end - key.digits_);
  } else {
    key.text_ = text_->Key(slot.key);
  }
  return key;
}

// The view is borrowed from the slot, the store or the property, so it must be copied before a
// change that moves or rewrites its source.
std::string_view PropertyTree::LeafText(const TreeSlot& slot) const {
  switch (slot.GetStorage()) {
    case TreeSlot::Storage::Inline:
      return {slot.data, slot.size};
    case TreeSlot::Storage::Stored:
      return text_->Text(slot.Word(0), slot.Word(4));
    case TreeSlot::Storage::Object:
      break;
  }
  return properties_[slot.ObjectIndex()]->Value();
}

// Turns a text leaf into a property object on first request and points the slot at it, so later
// requests return the same object. The leaf's value stays the same, which is why a const method
// may do this.
const PropertyPtr& PropertyTree::MadeLeaf(std::size_t position) const {
  auto& slot = const_cast<TreeSlot&>(slots_[position]);
  if (slot.GetStorage() == TreeSlot::Storage::Object) return properties_[slot.ObjectIndex()];
  // Copied first, because SetObject below overwrites the slot that may hold the text.
  std::string text(LeafText(slot));
  PropertyPtr made;
  if (slot.IsPlain()) {
    made = std::make_shared<TextProperty>(std::move(text));
  } else {
    auto json = std::make_shared<JsonProperty>(std::move(text), slot.Kind());
    json->SetEnquoteValue(slot.Enquote());
    made = std::move(json);
  }
  // Room for every leaf at once: a pointer Find handed out stays valid while more leaves are made.
  if (properties_.size() == properties_.capacity()) {
    // With 10 slots, 3 of them trees, this makes room for 7 properties.
    properties_.reserve(std::max(properties_.size() + 1, slots_.size() - treeCount_));
  }
  properties_.push_back(std::move(made));
  slot.SetObject(static_cast<std::uint32_t>(properties_.size() - 1));
  return properties_.back();
}

// Returns the slot count when no further entry of that kind follows.
std::size_t PropertyTree::NextOfKind(std::size_t from, bool tree) const {
  while (from < slots_.size() && slots_[from].IsTree() != tree) ++from;
  return from;
}

// Finds a leaf or sub-tree of this tree by its whole key, without splitting at separators. It uses
// the key as a position where it can, then a binary search, a short scan or a hash table,
// depending on the keys and their number.
std::size_t PropertyTree::FindOwn(std::string_view key) const {
  const LookupKey lookup(key);
  if (lookup.isIndex && inIndexOrder_) {
    // Keys ascend with positions, and an element is never after its own index.
    const std::uint32_t word = TreeSlot::IndexKey(lookup.index);
    // Hits at once in a list without gaps, where key 3 is at position 3.
    if (lookup.index < slots_.size() && slots_[lookup.index].key == word) return lookup.index;
    auto end = slots_.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(slots_.size(), lookup.index + 1));
    // Serves lists with gaps: with keys 0, 2 and 5, key 2 is not at position 2, and the search
    // over the first three slots finds it at position 1.
    auto found = std::lower_bound(slots_.begin(), end, lookup.index,
                                  [](const TreeSlot& slot, std::uint32_t index) { return slot.KeyIndex() < index; });
    return found != end && found->key == word ? static_cast<std::size_t>(found - slots_.begin()) : kNoSlot;
  }
  // Every key is an index: a text key cannot be there.
  if (!lookup.isIndex && inIndexOrder_) return kNoSlot;
  auto matches = [&](const TreeSlot& slot) {
    if (lookup.isIndex) return slot.key == TreeSlot::IndexKey(lookup.index);
    return !slot.KeyIsIndex() && text_->Key(slot.key) == lookup.text;
  };
  if (slots_.size() <= kLinearLookupLimit) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (matches(slots_[i])) return i;
    return kNoSlot;
  }
  if (!index_) {
    index_ = std::make_unique<KeyIndex>();
    // At least twice as many cells as slots, rounded up to a power of two: 20 slots give 64 cells.
    // The free cells are what ends a probe for a missing key.
    std::size_t size = 16;
    while (size < slots_.size() * 2) size <<= 1;
    index_->table.assign(size, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const TreeSlot& slot = slots_[i];
      std::uint64_t hash = slot.KeyIsIndex() ? HashIndex(slot.KeyIndex()) : HashText(text_->Key(slot.key));
      std::size_t cell = hash & index_->Mask();
      while (index_->table[cell] != 0) cell = (cell + 1) & index_->Mask();
      index_->table[cell] = static_cast<std::uint32_t>(i + 1);
    }
    index_->count = slots_.size();
  }
  // Stopping at the first free cell is correct because single cells are not cleared; EraseSlot
  // drops the whole table instead.
  for (std::size_t cell = lookup.Hash() & index_->Mask(); index_->table[cell] != 0; cell = (cell + 1) & index_->Mask()) {
    std::size_t at = index_->table[cell] - 1;
    if (matches(slots_[at])) return at;
  }
  return kNoSlot;
}

// ---- Queries ------------------------------------------------------------------------------------

bool PropertyTree::ContainsPropertyKey(std::string_view key) const {
  // The whole key is tried before it is split, so an entry whose own key contains the separator
  // wins over a path.
  if (FindOwn(key, false) != kNoSlot) return true;
  auto split = SplitFirst(key);
  if (!split) return false;
  const PropertyTreePtr* first = FindObject<true>(split->first);
  return first != nullptr && (*first)->ContainsPropertyKey(split->second);
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
  if (FindOwn(key, true) != kNoSlot) return true;
  auto split = SplitFirst(key);
  if (!split) return false;
  const PropertyTreePtr* first = FindObject<true>(split->first);
  return first != nullptr && (*first)->ContainsPropertyTreeKey(split->second);
}

bool PropertyTree::ContainsKey(std::string_view key) const {
  return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key);
}

PropertyPtr PropertyTree::GetProperty(std::string_view key) const {
  if (const PropertyPtr* own = FindObject<false>(key)) return *own;
  auto split = SplitFirst(key);
  if (!split) return nullptr;
  // The first segment holds no separator, so a missing one gives null here without a logged
  // warning.
  PropertyTreePtr tree = GetPropertyTree(split->first);
  return tree ? tree->GetProperty(split->second) : nullptr;
}

// Returns the existing property or creates it with the default, along with any sub-trees missing
// on the way: "a/b/c" in an empty tree adds a, then b inside it, then the leaf c.
PropertyPtr PropertyTree::GetProperty(std::string_view key, std::string_view defaultValue) {
  if (PropertyPtr found = GetProperty(key)) return found;
  PropertyTree* tree = this;
  std::string_view rest = key;
  while (auto split = SplitFirst(rest)) {
    PropertyTreePtr next = tree->GetPropertyTree(split->first);
    if (!next) {
      next = std::make_shared<PropertyTree>();
      // Fails when a leaf already uses this segment's name, since leaves and sub-trees share one
      // set of keys.
      if (!tree->AddPropertyTree(std::string(split->first), next)) return nullptr;
    }
    tree = next.get();
    rest = split->second;
  }
  return tree->AddProperty(std::string(rest), std::string(defaultValue));
}

PropertyTreePtr PropertyTree::GetPropertyTree(std::string_view key) const {
  if (const PropertyTreePtr* own = FindObject<true>(key)) return *own;
  auto split = SplitFirst(key);
  if (!split) return nullptr;
  const PropertyTreePtr* first = FindObject<true>(split->first);
  // A missing first segment is answered quietly; only a path that breaks off further down is
  // logged.
  if (first == nullptr) return nullptr;
  const PropertyTree* tree = first->get();
  std::string_view rest = split->second;
  while (true) {
    auto next = SplitFirst(rest);
    std::string_view segment = next ? next->first : rest;
    const PropertyTreePtr* child = tree->FindObject<true>(segment);
    if (child == nullptr) {
      Log::Warning(Format(kUnresolvedPathWarning, key));
      return nullptr;
    }
    if (!next) return *child;
    tree = child->get();
    rest = next->second;
  }
}

// ---- Changes ------------------------------------------------------------------------------------

TreeText& PropertyTree::Text() {
  if (!text_) text_ = std::make_shared<TreeText>();
  return *text_;
}

// An index key is packed into the returned number and takes no room in the store. For other keys
// the number is an offset, valid only with this tree's store.
std::uint32_t PropertyTree::StoreKey(std::string_view key) {
  std::uint32_t index = 0;
  if (detail::AsIndexKey(key, index)) return TreeSlot::IndexKey(index);
  return Text().AppendKey(key);
}

// Callers must have ruled out a duplicate key, and the slot's text or object must already be in
// place.
void PropertyTree::Append(const TreeSlot& slot) {
  // One text key, or an index not above the last, ends the ordering: adding 3 after 5 sends later
  // lookups to the scan or the hash table.
  if (inIndexOrder_) {
    inIndexOrder_ = slot.KeyIsIndex() && (slots_.empty() || slots_.back().KeyIndex() < slot.KeyIndex());
  }
  slots_.push_back(slot);
  if (slot.IsTree()) ++treeCount_;
  if (!index_) return;
  // A table of 64 cells takes 32 entries; the 33rd discards it, and the next lookup that needs one
  // builds a larger table.
  if ((index_->count + 1) * 2 > index_->table.size()) {
    index_.reset();
    return;
  }
  const std::uint64_t hash = slot.KeyIsIndex() ? HashIndex(slot.KeyIndex()) : HashText(text_->Key(slot.key));
  std::size_t cell = hash & index_->Mask();
  while (index_->table[cell] != 0) cell = (cell + 1) & index_->Mask();
  // The slot is already added, so the size equals its position plus one, the form the table
  // stores.
  index_->table[cell] = static_cast<std::uint32_t>(slots_.size());
  ++index_->count;
}

// Removes the slot and its object but leaves any text in the store, which only grows. Removal
// keeps the order of the remaining slots, so inIndexOrder_ stays valid.
void PropertyTree::EraseSlot(std::size_t position) {
  const TreeSlot slot = slots_[position];
  if (slot.GetStorage() == TreeSlot::Storage::Object) {
    // The last object takes the freed place; its slot is told the new index.
    const bool tree = slot.IsTree();
    const std::uint32_t freed = slot.ObjectIndex();
    const std::uint32_t last = static_cast<std::uint32_t>(tree ? trees_.size() - 1 : properties_.size() - 1);
    if (freed != last) {
      for (TreeSlot& other : slots_) {
        if (other.IsTree() == tree && other.GetStorage() == TreeSlot::Storage::Object && other.ObjectIndex() == last) {
          other.SetObject(freed);
          break;
        }
      }
      if (tree) trees_[freed] = std::move(trees_[last]);
      else properties_[freed] = std::move(properties_[last]);
    }
    if (tree) trees_.pop_back();
    else properties_.pop_back();
  }
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(position));
  if (slot.IsTree()) --treeCount_;
  // Later slots have moved down by one, so the positions in the table no longer fit.
  index_.reset();
}

// For leaves without a property object: on such a leaf it would overwrite the object index.
// Replaced long text stays behind in the store.
void PropertyTree::SetLeafText(TreeSlot& slot, std::string_view text) {
  if (text.size() <= TreeSlot::kInlineCapacity) {
    slot.SetInline(text);
  } else {
    const std::uint32_t offset = Text().Append(text);
    slot.SetStored(offset, static_cast<std::uint32_t>(text.size()));
  }
}

void PropertyTree::AppendLeafCopy(std::uint32_t key, std::string_view text, JsonObjectType kind, bool enquote, bool plain) {
  TreeSlot slot;
  slot.key = key;
  slot.SetForm(kind, enquote, plain);
  SetLeafText(slot, text);
  Append(slot);
}

// The pointer is added first because the slot records its position in trees_. Returns the position
// of the new slot.
std::size_t PropertyTree::AppendTree(std::uint32_t key, PropertyTreePtr tree) {
  trees_.push_back(std::move(tree));
  TreeSlot slot;
  slot.key = key;
  slot.flags = TreeSlot::kTree;
  slot.SetObject(static_cast<std::uint32_t>(trees_.size() - 1));
  Append(slot);
  return slots_.size() - 1;
}

PropertyPtr PropertyTree::AddProperty(std::string key, std::string value) {
  return AddProperty(std::move(key), std::make_shared<TextProperty>(std::move(value)));
}

PropertyPtr PropertyTree::AddProperty(std::string key, PropertyPtr property) {
  if (!property) {
    Exceptions::Throw(ArgumentException("Property cannot be null", "property"));
    return nullptr;
  }
  // Looks at leaves and sub-trees alike, so a property cannot take the key of an existing
  // sub-tree.
  if (FindOwn(key) != kNoSlot) {
    Exceptions::Throw(ArgumentException(Format(kPropertyExistsMessage, key)));
    return nullptr;
  }
  TreeSlot slot;
  slot.key = StoreKey(key);
  // For a JSON property the String kind is just a filler, as Entry::Kind asks the property object.
  slot.SetForm(JsonObjectType::String, true, dynamic_cast<const JsonProperty*>(property.get()) == nullptr);
  properties_.push_back(property);
  slot.SetObject(static_cast<std::uint32_t>(properties_.size() - 1));
  Append(slot);
  RaiseObjectChanged();
  return property;
}

// An update follows a path into sub-trees, while a missing key is added to this tree whole,
// separators included.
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
  if (FindOwn(key) != kNoSlot) {
    Exceptions::Throw(ArgumentException(Format(kTreeExistsMessage, key)));
    return false;
  }
  AppendTree(StoreKey(key), std::move(tree));
  RaiseObjectChanged();
  return true;
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  // Looks for a leaf directly in this tree: paths are not followed, and a sub-tree with this key
  // is left alone.
  std::size_t at = FindOwn(key, false);
  if (at == kNoSlot) return false;
  EraseSlot(at);
  RaiseObjectChanged();
  return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  std::size_t at = FindOwn(key, true);
  if (at == kNoSlot) return false;
  EraseSlot(at);
  RaiseObjectChanged();
  return true;
}

void PropertyTree::ShareEntriesOf(const PropertyTree& other) {
  // Every leaf is made an object first, so both trees hold the same properties and a new value set
  // through one is seen in the other. Entries added or removed later stay separate, because the
  // slot lists are copies.
  for (std::size_t i = 0; i < other.slots_.size(); ++i) {
    if (!other.slots_[i].IsTree()) other.MadeLeaf(i);
  }
  text_ = other.text_;
  slots_ = other.slots_;
  properties_ = other.properties_;
  trees_ = other.trees_;
  treeCount_ = other.treeCount_;
  inIndexOrder_ = other.inIndexOrder_;
  hasSequentialLayout_ = other.hasSequentialLayout_;
  index_.reset();
}

// ---- Merging ------------------------------------------------------------------------------------

void PropertyTree::Update(const PropertyTree& patch) {
  // Handlers run after the whole patch is in, so none of them sees a half-merged tree. Value
  // changes are reported first, then each restructured tree once, with sub-trees ahead of the
  // parent that recorded them.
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
  // The earlier setting is put back at the end, so a tree that was already muted stays muted.
  bool wasDisabled = std::exchange(disableEvents_, true);
  bool restructured = false;

  // Sub-trees come first and leaves second, so new sub-trees are placed ahead of new leaves
  // whatever their order in the patch.
  for (std::size_t p = 0; p < patch.slots_.size(); ++p) {
    if (!patch.slots_[p].IsTree()) continue;
    const Entry entry = patch.EntryAt(p);
    // Copied, because the patch may share this tree's store, and storing text can move the bytes a
    // view points to.
    const std::string key = entry.Key().ToString();
    const PropertyTree& patchTree = *entry.Tree();
    std::size_t at = FindOwn(key);
    if (at != kNoSlot && slots_[at].IsTree()) {
      trees_[slots_[at].ObjectIndex()]->Merge(patchTree, result);
      continue;
    }
    // A leaf gives way to a sub-tree of the same key, which is added at the end and not in the
    // leaf's old place.
    if (at != kNoSlot) EraseSlot(at);
    // Merged into a fresh tree rather than copied, so "null" values inside a new sub-tree add nothing.
    auto added = std::make_shared<PropertyTree>();
    // Makes sure the store exists, so that the new sub-tree shares it and does not start its own.
    Text();
    added->text_ = text_;
    added->hasSequentialLayout_ = patchTree.hasSequentialLayout_;
    // Dropped, since nobody can be listening to a tree made just now; this tree reports the
    // addition.
    MergeResult ignored;
    added->Merge(patchTree, ignored);
    AppendTree(StoreKey(key), std::move(added));
    restructured = true;
  }

  for (std::size_t p = 0; p < patch.slots_.size(); ++p) {
    if (patch.slots_[p].IsTree()) continue;
    const Entry entry = patch.EntryAt(p);
    const std::string key = entry.Key().ToString();
    const std::string value(entry.Text());
    // Decided by the leaf's text alone, whatever its JSON kind.
    const bool removes = value == kNullValue;
    std::size_t at = FindOwn(key);
    if (at != kNoSlot && slots_[at].IsTree()) {
      if (removes) {
        EraseSlot(at);
        restructured = true;
      } else {
        Log::Warning(kTreeToPropertyWarning);
      }
    } else if (at != kNoSlot) {
      if (removes) {
        EraseSlot(at);
        restructured = true;
        continue;
      }
      TreeSlot& mine = slots_[at];
      // A patch leaf carries the JSON form of the new value: a number patched to a text must be
      // written as a text from now on.
      const bool adopt = !mine.IsPlain() && entry.IsJson();
      if (mine.GetStorage() == TreeSlot::Storage::Object) {
        PropertyPtr property = properties_[mine.ObjectIndex()];
        // Taken before Update replaces the value, because the later event reports it.
        std::string previous = property->Value();
        if (adopt) {
          // The cast is valid because adopt excludes plain slots.
          auto& json = static_cast<JsonProperty&>(*property);
          json.SetObjectType(entry.Kind());
          json.SetEnquoteValue(entry.EnquoteValue());
        }
        if (property->Update(value)) result.changes.push_back({std::move(property), std::move(previous)});
      } else {
        // Still text: no property object exists, so nobody can be listening.
        if (adopt) mine.SetForm(entry.Kind(), entry.EnquoteValue(), false);
        // Equal text is skipped, as rewriting a long value would append another copy to the store.
        if (LeafText(mine) != value) SetLeafText(mine, value);
      }
    } else if (!removes) {
      // Removing a key that is not there changes nothing.
      AppendLeafCopy(StoreKey(key), value, entry.Kind(), entry.EnquoteValue(), !entry.IsJson());
      restructured = true;
    }
  }

  disableEvents_ = wasDisabled;
  if (restructured) result.restructured.push_back(this);
}

// ---- Copies -------------------------------------------------------------------------------------

void PropertyTree::CopyEntriesInto(PropertyTree& target) const {
  // Appends without looking for duplicates or raising events, so the target should hold none of
  // these keys. Its store must already exist, because the sub-tree copies below take over the
  // pointer.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Entry entry = EntryAt(i);
    const std::uint32_t key = target.StoreKey(entry.Key());
    if (entry.IsTree()) {
      auto copy = std::make_shared<PropertyTree>();
      copy->text_ = target.text_;
      copy->hasSequentialLayout_ = entry.Tree()->hasSequentialLayout_;
      entry.Tree()->CopyEntriesInto(*copy);
      target.AppendTree(key, std::move(copy));
    } else {
      target.AppendLeafCopy(key, entry.Text(), entry.Kind(), entry.EnquoteValue(), !entry.IsJson());
    }
  }
}

PropertyTreePtr PropertyTree::DeepCopy() const {
  auto copy = std::make_shared<PropertyTree>();
  // A new store receives only text still in use, leaving behind what replaced or removed entries
  // left in the old one. Leaves that had property objects become text again.
  copy->text_ = std::make_shared<TreeText>();
  copy->hasSequentialLayout_ = hasSequentialLayout_;
  CopyEntriesInto(*copy);
  return copy;
}

void PropertyTree::OnObjectChanged() { ObjectChanged.Raise(); }

void PropertyTree::RaiseObjectChanged() {
  // A notice raised while events are disabled is dropped, not kept for later.
  if (!disableEvents_) OnObjectChanged();
}

}  // namespace Velmora
