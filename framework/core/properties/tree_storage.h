#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "framework/core/serialization/json/json_object_type.h"

// The compact form of a property tree's entries. A leaf stays a few bytes of text until someone asks
// for its property object; only then is the observable object made (and kept), so a large document
// costs about its own size and the objects its readers actually hold.
namespace Velmora::detail {

// The bytes of keys and leaves, shared by the trees read from one document. It only grows: text of a
// removed or replaced entry stays until the document's last tree goes.
class TreeText {
 public:
  std::size_t Size() const { return bytes_.size(); }
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  // Gives back capacity well beyond what was used, once a document is complete.
  void Trim();

  std::uint32_t Append(std::string_view text);
  // A key is stored with its length in front (LEB128), so an entry needs one offset for it.
  std::uint32_t AppendKey(std::string_view key);

  std::string_view Text(std::uint32_t offset, std::uint32_t size) const { return {bytes_.data() + offset, size}; }
  std::string_view Key(std::uint32_t offset) const;

 private:
  std::uint32_t Reserve32(std::size_t more);

  std::vector<char> bytes_;
};

// One entry of a tree: its key, and either a short text inline, a text in the store, or the index of
// its object (a made leaf property or a sub-tree) in the tree's object lists.
struct TreeSlot {
  // Array element keys are kept as numbers; a key text that is a plain decimal index is the same key.
  static constexpr std::uint32_t kIndexBit = 0x8000'0000u;
  static constexpr std::uint32_t kMaxIndex = kIndexBit - 1;
  static constexpr std::size_t kInlineCapacity = 10;

  enum class Storage : std::uint8_t { Inline = 0, Stored = 1, Object = 2 };
  static constexpr std::uint8_t kKindMask = 0x07;
  static constexpr std::uint8_t kEnquote = 0x08;
  // A plain text property rather than a JSON leaf (no kind of its own, always written quoted).
  static constexpr std::uint8_t kPlain = 0x10;
  static constexpr std::uint8_t kTree = 0x20;
  static constexpr int kStorageShift = 6;

  std::uint32_t key = 0;
  std::uint8_t flags = 0;
  std::uint8_t size = 0;
  char data[kInlineCapacity] = {};

  bool KeyIsIndex() const { return (key & kIndexBit) != 0; }
  std::uint32_t KeyIndex() const { return key & ~kIndexBit; }
  static std::uint32_t IndexKey(std::uint32_t index) { return index | kIndexBit; }

  bool IsTree() const { return (flags & kTree) != 0; }
  bool IsPlain() const { return (flags & kPlain) != 0; }
  bool Enquote() const { return (flags & kEnquote) != 0; }
  Serialization::Json::JsonObjectType Kind() const {
    return static_cast<Serialization::Json::JsonObjectType>(flags & kKindMask);
  }
  Storage GetStorage() const { return static_cast<Storage>(flags >> kStorageShift); }

  void SetForm(Serialization::Json::JsonObjectType kind, bool enquote, bool plain) {
    flags = static_cast<std::uint8_t>((flags & ~(kKindMask | kEnquote | kPlain)) | (static_cast<std::uint8_t>(kind) & kKindMask) |
                                      (enquote ? kEnquote : 0) | (plain ? kPlain : 0));
  }
  void SetStorage(Storage storage) {
    flags = static_cast<std::uint8_t>((flags & ((1u << kStorageShift) - 1)) | (static_cast<std::uint8_t>(storage) << kStorageShift));
  }

  std::uint32_t Word(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, data + at, sizeof value);
    return value;
  }
  void SetWord(std::size_t at, std::uint32_t value) { std::memcpy(data + at, &value, sizeof value); }

  std::uint32_t ObjectIndex() const { return Word(0); }
  void SetObject(std::uint32_t index) {
    SetStorage(Storage::Object);
    SetWord(0, index);
  }
  void SetInline(std::string_view text) {
    SetStorage(Storage::Inline);
    size = static_cast<std::uint8_t>(text.size());
    if (!text.empty()) std::memcpy(data, text.data(), text.size());
  }
  void SetStored(std::uint32_t offset, std::uint32_t length) {
    SetStorage(Storage::Stored);
    SetWord(0, offset);
    SetWord(4, length);
  }
};
static_assert(sizeof(TreeSlot) == 16, "a tree entry is meant to be as small as a JSON value of the common libraries");

// Whether the key text is a plain decimal index ("0", or no leading zero) small enough for a slot.
bool AsIndexKey(std::string_view key, std::uint32_t& index);

}  // namespace Velmora::detail
