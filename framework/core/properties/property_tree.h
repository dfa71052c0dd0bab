#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/properties/lazy_event.h"
#include "framework/core/properties/smart_property.h"
#include "framework/core/properties/tree_storage.h"
#include "framework/core/serialization/json/json_object_type.h"

namespace Velmora {

class PropertyTree;
using PropertyPtr = std::shared_ptr<TextProperty>;
using PropertyTreePtr = std::shared_ptr<PropertyTree>;

namespace detail {
class TreeAssembler;
}

// A tree of named text values. A key names an entry of this tree; "a/b/c" names "c" inside
// sub-tree "b" inside sub-tree "a". A key holds a property or a sub-tree, never both.
//
// Leaves are kept as text until their property object is asked for (GetProperty, the views below);
// from then on that object is the leaf, and every later request gives the same object. Readers
// that only need the text (the JSON writer, the record reader) go through Entry and make nothing.
// Making an object changes the tree even through a const lookup, so one tree is never read from two
// threads at once (trees belong to one thread, as their events do).
class PropertyTree {
 public:
  static constexpr char kSeparator = '/';
  // The patch value that removes an entry.
  static constexpr std::string_view kNullValue = "null";

  // The key of an entry as text; an array element's key is its index written in decimal.
  class KeyText {
   public:
    std::string_view View() const { return isIndex_ ? std::string_view(digits_, size_) : text_; }
    operator std::string_view() const { return View(); }
    std::string ToString() const { return std::string(View()); }

   private:
    friend class PropertyTree;
    std::string_view text_;
    char digits_[11] = {};
    std::uint8_t size_ = 0;
    bool isIndex_ = false;
  };

  // One entry, read without making its property object. Valid until the tree changes.
  class Entry {
   public:
    bool IsTree() const { return slot_->IsTree(); }
    KeyText Key() const { return tree_->KeyOf(*slot_); }
    // The element index of an array entry, when the key is one.
    bool KeyIsIndex() const { return slot_->KeyIsIndex(); }
    std::uint32_t KeyIndex() const { return slot_->KeyIndex(); }

    // A leaf's current text and form. A plain (non-JSON) property has kind String and is quoted.
    std::string_view Text() const;
    Serialization::Json::JsonObjectType Kind() const;
    bool EnquoteValue() const;
    bool IsJson() const { return !slot_->IsPlain(); }
    // The leaf's property object when it has been made, else null.
    const TextProperty* MadeProperty() const;

    const PropertyTreePtr& Tree() const;

   private:
    friend class PropertyTree;
    Entry(const PropertyTree* tree, const detail::TreeSlot* slot) : tree_(tree), slot_(slot) {}
    const PropertyTree* tree_;
    const detail::TreeSlot* slot_;
  };

  // The leaves (Properties) or the sub-trees (PropertyTrees) of this tree, in insertion order.
  // Iterating the leaves or finding one makes its property object.
  template <bool Trees>
  class View {
   public:
    using Value = std::conditional_t<Trees, PropertyTreePtr, PropertyPtr>;

    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = std::pair<std::string, Value>;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = value_type;

      value_type operator*() const { return {tree_->KeyOf(tree_->slots_[at_]).ToString(), tree_->template ObjectAt<Trees>(at_)}; }
      iterator& operator++() {
        at_ = tree_->NextOfKind(at_ + 1, Trees);
        return *this;
      }
      friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

     private:
      friend class View;
      iterator(const PropertyTree* tree, std::size_t at) : tree_(tree), at_(at) {}
      const PropertyTree* tree_;
      std::size_t at_;
    };

    // A pointer to the entry's object, null when the key holds no entry of this kind. Valid until
    // the tree changes.
    const Value* Find(std::string_view key) const { return tree_->FindObject<Trees>(key); }
    bool Contains(std::string_view key) const { return tree_->FindOwn(key, Trees) != kNoSlot; }
    std::size_t Size() const { return Trees ? tree_->treeCount_ : tree_->slots_.size() - tree_->treeCount_; }
    bool Empty() const { return Size() == 0; }
    iterator begin() const { return iterator(tree_, tree_->NextOfKind(0, Trees)); }
    iterator end() const { return iterator(tree_, tree_->slots_.size()); }

   private:
    friend class PropertyTree;
    explicit View(const PropertyTree* tree) : tree_(tree) {}
    const PropertyTree* tree_;
  };
  using PropertiesView = View<false>;
  using PropertyTreesView = View<true>;

  PropertyTree();
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  virtual ~PropertyTree();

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

  PropertiesView Properties() const { return PropertiesView(this); }
  PropertyTreesView PropertyTrees() const { return PropertyTreesView(this); }

  // Every entry, leaves and sub-trees together, in the order they were added.
  std::size_t EntryCount() const { return slots_.size(); }
  Entry EntryAt(std::size_t position) const { return Entry(this, &slots_[position]); }
  // The own entry for the key, either kind, without making anything.
  std::optional<Entry> FindEntry(std::string_view key) const {
    std::size_t at = FindOwn(key);
    return at == kNoSlot ? std::nullopt : std::optional<Entry>(EntryAt(at));
  }
  // Whether every key is an element index and the entries are in index order, so an array can be
  // written and read in entry order.
  bool InIndexOrder() const { return inIndexOrder_; }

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

  LazyEvent<> ObjectChanged;

 protected:
  virtual void OnObjectChanged();
  // This tree's entries become the same entries as `other`'s: the same property objects and
  // sub-trees (made first where they were still text), the same layout.
  void ShareEntriesOf(const PropertyTree& other);

 private:
  friend class detail::TreeAssembler;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  struct PendingChange {
    PropertyPtr property;
    std::string previous;
  };
  struct MergeResult {
    std::vector<PendingChange> changes;
    std::vector<PropertyTree*> restructured;
  };
  struct KeyIndex;

  KeyText KeyOf(const detail::TreeSlot& slot) const;
  std::string_view LeafText(const detail::TreeSlot& slot) const;
  // The own entry for the key (either kind), or kNoSlot.
  std::size_t FindOwn(std::string_view key) const;
  std::size_t FindOwn(std::string_view key, bool tree) const {
    std::size_t at = FindOwn(key);
    return at != kNoSlot && slots_[at].IsTree() == tree ? at : kNoSlot;
  }
  std::size_t FindSlotByKey(std::uint32_t keyWord, std::string_view keyText) const;
  std::size_t NextOfKind(std::size_t from, bool tree) const;
  const PropertyPtr& MadeLeaf(std::size_t position) const;
  template <bool Trees>
  const std::conditional_t<Trees, PropertyTreePtr, PropertyPtr>& ObjectAt(std::size_t position) const {
    if constexpr (Trees) {
      return trees_[slots_[position].ObjectIndex()];
    } else {
      return MadeLeaf(position);
    }
  }
  template <bool Trees>
  const std::conditional_t<Trees, PropertyTreePtr, PropertyPtr>* FindObject(std::string_view key) const {
    std::size_t at = FindOwn(key, Trees);
    return at == kNoSlot ? nullptr : &ObjectAt<Trees>(at);
  }

  detail::TreeText& Text();
  std::uint32_t StoreKey(std::string_view key);
  void Append(const detail::TreeSlot& slot);
  void EraseSlot(std::size_t position);
  void AppendLeafCopy(std::uint32_t key, std::string_view text, Serialization::Json::JsonObjectType kind, bool enquote, bool plain);
  void SetLeafText(detail::TreeSlot& slot, std::string_view text);
  std::size_t AppendTree(std::uint32_t key, PropertyTreePtr tree);
  void CopyEntriesInto(PropertyTree& target) const;

  void Merge(const PropertyTree& patch, MergeResult& result);
  void RaiseObjectChanged();

  std::shared_ptr<detail::TreeText> text_;
  std::vector<detail::TreeSlot> slots_;
  // Objects of the entries that have one, in no particular order; a slot holds its index.
  mutable std::vector<PropertyPtr> properties_;
  std::vector<PropertyTreePtr> trees_;
  mutable std::unique_ptr<KeyIndex> index_;
  std::uint32_t treeCount_ = 0;
  bool inIndexOrder_ = true;
  bool hasSequentialLayout_ = false;
  bool disableEvents_ = false;
};

// A copy of one leaf that keeps its JSON form.
PropertyPtr CopyProperty(const TextProperty& property);

namespace detail {
// How the JSON reader fills trees directly: it gathers a whole object or array and hands over its
// entries at once, so every tree is allocated at its final size.
class TreeAssembler {
 public:
  static PropertyTreePtr Make(std::shared_ptr<TreeText> text, const TreeSlot* slots, std::size_t count,
                              std::vector<PropertyTreePtr>& trees, bool sequential, bool inIndexOrder);
};
}  // namespace detail

}  // namespace Velmora
