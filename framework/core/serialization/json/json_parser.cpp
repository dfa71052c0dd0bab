/*
 * Turns JSON text into property trees and writes such trees back as compact JSON. For reading, a
 * Reader is built per call; its Parse scans forward, calls itself at each nested bracket, collects
 * entries in the Level of its depth and hands them over in Finish. All trees of one read share a
 * single text store, while the growing buffers come from a per-thread Scratch that the Reader
 * claims in its constructor and gives back in its destructor. Writing goes from WriteTree through
 * WriteEntry to either a leaf or another WriteTree. DecodeUtf8 and the kChars table serve both
 * directions.
 */
#include "framework/core/serialization/json/json_parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/utf8.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/invalid_json_format_exception.h"
#include "framework/core/serialization/json/json_field_utility.h"
#include "framework/core/serialization/json/json_property.h"

namespace Velmora::Serialization::Json {

namespace {
constexpr std::string_view kUnquotedValueError = "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates";
constexpr char32_t kReplacement = 0xFFFD;

// Replaces only the first occurrence of the marker. The error helpers depend on this, since a key
// quoted later in a message may itself contain "{1}".
std::string Replace(std::string text, std::string_view marker, std::string_view value) {
  auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

// Also takes form feed and vertical tab, which standard JSON does not count as white space.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Decodes one UTF-8 sequence at `i`, advancing past it; a malformed sequence gives nullopt and
// advances one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return std::nullopt;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2, and the two
  // following bytes bring the code to 0x20AC.
  char32_t code = lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: in
      // E2 41 42 the letters A and B survive.
      ++i;
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // E0 80 AF would give 0x2F, which has a one-byte form, so it is refused. Two-byte sequences need
  // no such test because their lead bytes start at 0xC2.
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(length);
  return code;
}

// The key as the writer will write it: malformed UTF-8 becomes the replacement character. Keys are
// compared in this form, so two keys that differ only in malformed bytes are one key, here as in
// the written text.
std::string KeyAsWritten(const std::string& key) {
  // The bytes 61 80 become "a" followed by the replacement character; well-formed sequences are
  // copied byte for byte.
  std::string out;
  out.reserve(key.size());
  for (std::size_t i = 0; i < key.size();) {
    std::size_t from = i;
    if (auto code = DecodeUtf8(key, i)) {
      out.append(key, from, i - from);
    } else {
      ::Engine::Utf8::Append(out, kReplacement);
    }
  }
  return out;
}

bool EscapedAsUnicode(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

// The match is exact and case-sensitive. Both leaf writers ask this again at writing time, so a
// text that is no longer a valid literal or number gets quotes instead of breaking the output.
bool IsValidRawValue(std::string_view text) {
  return text == "true" || text == "false" || text == "null" || JsonFieldUtility::IsValidJsonNumber(text);
}

// Characters that end an unquoted value, and the white space the reader skips.
struct CharTable {
  bool delimiter[256] = {};
  bool plain[256] = {};  // copied as they are by the writer
  constexpr CharTable() {
    // Quotes, colons and opening brackets end a run too, so Parse meets them while a value is
    // pending and refuses text such as 1{ instead of taking it in as part of the value.
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v', ',', '}', ']', '"', ':', '{', '['}) delimiter[c] = true;
    // Bytes from 0x7F up are not plain, so each non-ASCII character goes through DecodeUtf8 when
    // written.
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr CharTable kChars;

// Lets StoreKey skip the repairing copy for keys that cannot hold malformed UTF-8.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

using detail::TreeSlot;

// One forward scan with one call per nested object or array. Each call gathers its entries in a
// buffer of its depth and hands them to a tree of the final size at its closing bracket; text goes
// into one store that every tree of the document shares.
struct Level {
  std::vector<TreeSlot> slots;
  std::vector<std::uint64_t> keyHashes;  // one per slot: compared before the key texts
  // A slot for a nested object or array holds the position of its tree in this vector.
  std::vector<PropertyTreePtr> trees;
  // The size is a power of two and 0 marks a free cell, which is why positions are stored plus
  // one. Empty means the table has not been built.
  std::vector<std::uint32_t> hash;  // slot position + 1, once the level has many entries
  // True while every key so far is an index greater than the one before it. Once false it stays
  // false until Clear.
  bool inIndexOrder = true;
  void Clear() {
    slots.clear();
    keyHashes.clear();
    trees.clear();
    hash.clear();
    inIndexOrder = true;
  }
};

// The buffers of one read, kept per thread between reads: most documents are small, and growing
// fresh buffers for each would cost more than the read itself.
struct Scratch {
  // One Level per nesting depth. They are held by pointer so that the Level reference of an outer
  // Parse stays valid when a deeper call makes this vector grow.
  std::vector<std::unique_ptr<Level>> levels;
  // Keys and values with escapes are decoded into separate buffers, because the view of a key must
  // survive while its value is decoded.
  std::string key;
  std::string value;
  // Set while a Reader works with these buffers.
  bool inUse = false;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text), store_(std::make_shared<detail::TreeText>()) {
    // Keys and texts longer than a slot holds are about half of a typical document.
    store_->Reserve(text.size() / 2 + 32);
    thread_local Scratch shared;
    if (!shared.inUse) {
      scratch_ = &shared;
    } else {
      // A second Reader alive on the same thread would clear buffers that the first one still
      // fills or has views into, so it works with its own.
      own_ = std::make_unique<Scratch>();
      scratch_ = own_.get();
    }
    scratch_->inUse = true;
  }
  // Runs also when Parse throws, so entries of a failed read are dropped and the thread's buffers
  // become free for the next one.
  ~Reader() {
    // Buffers grown by one large document are not kept for the rest of the thread's life.
    static constexpr std::size_t kKeptEntries = 4096;
    for (auto& level : scratch_->levels) {
      if (level->slots.capacity() > kKeptEntries || level->trees.capacity() > kKeptEntries) *level = Level{};
      else level->Clear();
    }
    if (scratch_->value.capacity() > 16 * kKeptEntries) scratch_->value = std::string();
    if (scratch_->key.capacity() > kKeptEntries) scratch_->key = std::string();
    scratch_->inUse = false;
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  PropertyTreePtr Read(std::size_t start, std::size_t& end) {
    PropertyTreePtr tree = Parse(start, end, 0);
    // Comes after the outermost Parse has returned, when no more text will be added to the store.
    store_->Trim();
    return tree;
  }

 private:

  // The key being read: an element index, a text, or none.
  struct Key {
    enum class Kind { None, Index, Text } kind = Kind::None;
    std::size_t index = 0;
    std::string_view text;
    // An element index counts as present even when it is 0, but an empty text key does not, so
    // {"":1} fails at its colon.
    bool Present() const { return kind == Kind::Index || (kind == Kind::Text && !text.empty()); }
  };

  Level& LevelAt(int depth) {
    auto& levels = scratch_->levels;
    while (levels.size() <= static_cast<std::size_t>(depth)) levels.push_back(std::make_unique<Level>());
    Level& level = *levels[static_cast<std::size_t>(depth)];
    // Sibling objects at one depth use the same buffers in turn, so each starts from a cleared
    // Level.
    level.Clear();
    return level;
  }

  PropertyTreePtr Finish(Level& level, bool isArray) {
    PropertyTreePtr tree = detail::TreeAssembler::Make(store_, level.slots.data(), level.slots.size(), level.trees, isArray,
                                                       level.inIndexOrder);
    // Make gets the slots as a bare pointer and a count, so they may only be cleared after it has
    // returned.
    level.Clear();
    return tree;
  }

  PropertyTreePtr Parse(std::size_t start, std::size_t& end, int depth) {
    const std::size_t n = text_.size();
    // Stands for text that ends without a closing bracket; reaching the bracket overwrites it.
    end = n;
    // Empty text gives an empty object tree, not an error.
    if (n == 0) {
      std::vector<PropertyTreePtr> none;
      return detail::TreeAssembler::Make(store_, nullptr, 0, none, false, true);
    }
    // The outermost call has depth 0 and only passes on to the first bracket, which is read at
    // depth 1. Reading from position 0, 512 nested brackets are accepted and the 513th is refused.
    if (depth > JsonParser::kMaxDepth) Fail(start, "JSON error at '{0}' '{1}': Nesting is deeper than the reader allows.");

    Level& level = LevelAt(depth);
    // The kind comes from the character before the start, so a nested call must start right after
    // its bracket.
    const bool isArray = start > 0 && text_[start - 1] == '[';
    std::size_t counter = 0;
    Key key;
    if (isArray) key.kind = Key::Kind::Index;
    // In an array a value may come at once, under index 0; in an object only a colon makes one
    // expected.
    bool expectValue = isArray;
    bool valueStarted = false, valueQuoted = false, valueEnded = false;
    // Points into the source text or into the scratch value buffer, so storeValue has to copy it
    // before the next value is read.
    std::string_view value;
    bool sawContent = false;

    auto clearKey = [&] { key = Key{}; };
    // Runs at the delimiter after a value, not at its last character. Until then any further
    // character can still make the value an error.
    auto storeValue = [&](std::size_t at) {
      JsonObjectType kind = JsonObjectType::String;
      if (!valueQuoted) {
        if (value == "true" || value == "false") {
          kind = JsonObjectType::Boolean;
        } else if (value == "null") {
          kind = JsonObjectType::Null;
        } else if (JsonFieldUtility::IsValidJsonNumber(value)) {
          kind = JsonObjectType::Number;
        } else {
          // An unquoted word that is no literal or number is logged and kept as a string, so
          // {"a":abc} reads as if abc had quotes and is written back with them.
          Log::Error(Replace(std::string(kUnquotedValueError), "{0}", value));
        }
      }
      TreeSlot slot;
      std::uint64_t keyHash = 0;
      slot.key = StoreKey(key, at, keyHash);
      slot.SetForm(kind, kind == JsonObjectType::String, false);
      // Short texts live in the slot itself; longer ones go to the shared store and the slot keeps
      // their place and length.
      if (value.size() <= TreeSlot::kInlineCapacity) {
        slot.SetInline(value);
      } else {
        slot.SetStored(store_->Append(value), static_cast<std::uint32_t>(value.size()));
      }
      AppendChecked(level, slot, keyHash, at);
      clearKey();
      expectValue = false;
      valueStarted = valueQuoted = valueEnded = false;
    };

    // The loop has no step of its own: each branch must move `i` on, return or throw.
    for (std::size_t i = start; i < n;) {
      const char c = text_[i];
      if (IsWhiteSpace(c)) {
        if (valueStarted) valueEnded = true;
        ++i;
        continue;
      }
      // Marks the first character of this call that is not white space. It permits the empty array
      // and the bracket that opens the whole text.
      const bool first = !sawContent;
      sawContent = true;

      // Since a stored value clears expectValue, {"a":1,} passes. In an array the comma sets it
      // again, so [1,] fails, while [] is let through as the first character.
      if (expectValue && (c == ',' || c == '}' || c == ']')) {
        if (valueStarted) {
          storeValue(i);
        } else if (!(c == ']' && isArray && first)) {
          Fail(i, "JSON error at '{0}' '{1}': Expected a value before '" + std::string(1, c) + "'.");
        }
      }

      switch (c) {
        case ',':
          if (isArray) {
            key.kind = Key::Kind::Index;
            // Commas set the index, so nested elements count as well: in [5,{},7] the 7 gets index
            // 2.
            key.index = ++counter;
            expectValue = true;
          }
          ++i;
          break;
        case '}':
        case ']':
          // Each bracket must match the one that opened this call, so [1} is refused.
          if (isArray != (c == ']')) {
            Fail(i, std::string("JSON error at '{0}' '{1}': Read a '") + c + "' character that closes no open " +
                        (isArray ? "object." : "array."));
          }
          // The caller goes on from the character after this bracket.
          end = i;
          return Finish(level, isArray);
        case '"': {
          if (valueStarted && !valueQuoted) {
            Fail(i, "JSON error at '{0}' '{1}': Read a '\"' character, but currently parsing unenquoted value, this is not allowed!");
          }
          if (valueStarted) FailAfterValue(i, c);
          std::string_view content;
          std::size_t close = 0;
          // Text that ends inside the quotes gives what was read before them.
          if (!ReadQuoted(i + 1, expectValue ? scratch_->value : scratch_->key, content, close)) return Finish(level, isArray);
          if (expectValue) {
            valueStarted = valueQuoted = valueEnded = true;
            value = content;
          } else {
            // The text is only a candidate until a colon follows; it is copied into the store when
            // its value arrives.
            key.kind = Key::Kind::Text;
            key.text = content;
          }
          i = close + 1;
          break;
        }
        case ':':
          if (valueStarted) FailAfterValue(i, c);
          if (!key.Present()) Fail(i, "JSON error at '{0}' '{1}': Read a ':' character, but there is no key before it.");
          expectValue = true;
          ++i;
          break;
        case '{':
        case '[': {
          if (valueStarted) FailAfterValue(i, c);
          // The bracket that opens the whole text has no key. The nested result is returned as it
          // is, with its end, so nothing after the closing bracket is read.
          if (!key.Present() && first && !isArray) {
            std::size_t nestedEnd = 0;
            auto nested = Parse(i + 1, nestedEnd, depth + 1);
            end = nestedEnd;
            return nested;
          }
          if (!key.Present() || !expectValue) FailNeither(i, c);
          TreeSlot slot;
          std::uint64_t keyHash = 0;
          // The key has to be stored before the nested call, which may decode its own keys into
          // the same scratch buffer and overwrite this one.
          slot.key = StoreKey(key, i, keyHash);
          std::size_t nestedEnd = 0;
          PropertyTreePtr nested = Parse(i + 1, nestedEnd, depth + 1);
          slot.flags = TreeSlot::kTree;
          // The position that push_back gives the tree below; nothing may be added to `trees` in
          // between.
          slot.SetObject(static_cast<std::uint32_t>(level.trees.size()));
          AppendChecked(level, slot, keyHash, i);
          level.trees.push_back(std::move(nested));
          // Without a key, an array takes its next element only after a comma: in [{} {}] the
          // second brace ends in FailNeither.
          clearKey();
          expectValue = false;
          // When the nested text ended without its bracket, nestedEnd is the text's length, so
          // this loop stops too and each outer level returns the entries it has.
          i = nestedEnd + 1;
          break;
        }
        default: {
          // An unquoted value is read as one run, so any further character belongs to another value.
          if (valueStarted) FailAfterValue(i, c);
          if (!expectValue) FailNeither(i, c);
          std::size_t j = i + 1;
          while (j < n && !kChars.delimiter[static_cast<unsigned char>(text_[j])]) ++j;
          valueStarted = true;
          valueQuoted = valueEnded = false;
          // A view, not a copy; the text is classified and stored once its delimiter is reached.
          value = text_.substr(i, j - i);
          i = j;
        }
      }
    }
    // Reached when the text ends early, with `end` still at its length. A value is stored only at
    // the delimiter after it, so {"a":1,"b":2 gives a tree with just "a".
    return Finish(level, isArray);
  }

  // Reads the quoted text that starts at `from`; false when the text ends before its closing quote.
  bool ReadQuoted(std::size_t from, std::string& scratch, std::string_view& content, std::size_t& close) {
    // Text without escapes is returned as a view of the source with no copy. The first backslash
    // switches to building it in `scratch`, and the view then holds only until that buffer is used
    // again. Control characters inside the quotes are taken as they are.
    const std::size_t n = text_.size();
    const char* base = text_.data();
    std::size_t j = from;
    while (j < n && base[j] != '"' && base[j] != '\\') ++j;
    if (j >= n) return false;
    if (base[j] == '"') {
      content = text_.substr(from, j - from);
      close = j;
      return true;
    }
    scratch.assign(base + from, j - from);
    while (true) {
      if (!DecodeEscape(j, scratch)) return false;
      // DecodeEscape stops on the last character of the escape, so the next plain run starts one
      // further.
      const std::size_t run = ++j;
      while (j < n && base[j] != '"' && base[j] != '\\') ++j;
      scratch.append(base + run, j - run);
      if (j >= n) return false;
      if (base[j] == '"') {
        content = scratch;
        close = j;
        return true;
      }
    }
  }

  // The key in its stored form: an index, or text as the writer will write it (malformed UTF-8
  // becomes the replacement character, so keys are compared the way they will read back).
  std::uint32_t StoreKey(const Key& key, std::size_t at, std::uint64_t& hash) {
    if (key.kind == Key::Kind::Index) {
      if (key.index > TreeSlot::kMaxIndex) Fail(at, "JSON error at '{0}' '{1}': The array has more elements than the reader allows.");
      hash = HashIndex(static_cast<std::uint32_t>(key.index));
      return TreeSlot::IndexKey(static_cast<std::uint32_t>(key.index));
    }
    std::string_view text = key.text;
    // Declared outside the branch because `text` may point into it until the key has been
    // appended.
    std::string repaired;
    if (!IsAscii(text)) {
      repaired = KeyAsWritten(std::string(text));
      text = repaired;
    }
    std::uint32_t index = 0;
    // A text key that reads as an index is stored as one, with the hash of that index. The same
    // number met as text and as an element index is therefore one key.
    if (detail::AsIndexKey(text, index)) {
      hash = HashIndex(index);
      return TreeSlot::IndexKey(index);
    }
    hash = HashText(text);
    return store_->AppendKey(text);
  }

  std::string KeyText(std::uint32_t word) const {
    // The index bit tells the two forms of a key word apart: with it the rest is the number,
    // without it the word refers to text in the store.
    if (word & TreeSlot::kIndexBit) return std::to_string(word & ~TreeSlot::kIndexBit);
    return std::string(store_->Key(word));
  }

  // Unsigned arithmetic, so overflow simply wraps. Neither hash needs to be unique, as SameKey
  // decides whenever two are equal.
  static std::uint64_t HashIndex(std::uint32_t index) { return (index + 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull; }
  static std::uint64_t HashText(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
  }

  bool SameKey(std::uint32_t a, std::uint32_t b) const {
    // Index keys are equal exactly when their words are. An index and a text never match, because
    // StoreKey has already turned index-like text into an index.
    if ((a & TreeSlot::kIndexBit) || (b & TreeSlot::kIndexBit)) return a == b;
    return store_->Key(a) == store_->Key(b);
  }

  void HashInsert(Level& level, std::size_t position) {
    const std::size_t mask = level.hash.size() - 1;
    // Masking works as a remainder because the table size is a power of two. On a collision the
    // next cells are tried, and a free one exists because Rehash leaves at least half of them
    // empty.
    std::size_t cell = level.keyHashes[position] & mask;
    while (level.hash[cell] != 0) cell = (cell + 1) & mask;
    level.hash[cell] = static_cast<std::uint32_t>(position + 1);
  }

  void Rehash(Level& level) {
    std::size_t size = 64;
    while (size < level.slots.size() * 2 + 2) size <<= 1;
    level.hash.assign(size, 0);
    for (std::size_t i = 0; i < level.slots.size(); ++i) HashInsert(level, i);
  }

  // Adds the entry unless its key is taken. Ascending element indexes are unique by themselves; any
  // other key is compared with the entries so far, through a hash table once there are many.
  void AppendChecked(Level& level, const TreeSlot& slot, std::uint64_t keyHash, std::size_t at) {
    static constexpr std::size_t kLinearLimit = 16;
    // The elements of an array take this path, so they cost no comparison and never need the
    // table.
    const bool ascends = level.inIndexOrder && slot.KeyIsIndex() &&
                         (level.slots.empty() || level.slots.back().KeyIndex() < slot.KeyIndex());
    if (!ascends) {
      level.inIndexOrder = false;
      bool taken = false;
      // Below 16 entries, comparing the stored hashes one by one does without a table.
      if (level.hash.empty() && level.slots.size() < kLinearLimit) {
        for (std::size_t i = 0; i < level.slots.size(); ++i) {
          if (level.keyHashes[i] == keyHash && SameKey(level.slots[i].key, slot.key)) {
            taken = true;
            break;
          }
        }
      } else {
        // The table is built from all entries so far, including those added in ascending order
        // without a check.
        if (level.hash.empty()) Rehash(level);
        const std::size_t mask = level.hash.size() - 1;
        // A free cell ends the search: the key would have been placed there at the latest, and
        // single entries are never removed.
        for (std::size_t cell = keyHash & mask; level.hash[cell] != 0; cell = (cell + 1) & mask) {
          const std::size_t other = level.hash[cell] - 1;
          if (level.keyHashes[other] == keyHash && SameKey(level.slots[other].key, slot.key)) {
            taken = true;
            break;
          }
        }
      }
      if (taken) Fail(at, "JSON error at '{0}' '{1}': The key '" + KeyText(slot.key) + "' appears more than once in one object.");
    }
    level.slots.push_back(slot);
    level.keyHashes.push_back(keyHash);
    // Once the table exists each new entry must enter it, or a later duplicate would go unnoticed.
    // The slot is already in the vector, so Rehash covers it too; this happens at the 33rd entry
    // of a 64-cell table.
    if (!level.hash.empty()) {
      if (level.slots.size() * 2 > level.hash.size()) Rehash(level);
      else HashInsert(level, level.slots.size() - 1);
    }
  }

  std::string Excerpt(std::size_t at) const {
    // Up to 30 bytes, starting 10 before the position: for 25 the excerpt covers bytes 15 to 44.
    std::size_t from = at > 10 ? at - 10 : 0;
    return std::string(text_.substr(from, 30));
  }

  [[noreturn]] void Fail(std::size_t at, std::string message) const {
    message = Replace(std::move(message), "{0}", std::to_string(at));
    // The excerpt goes in last, so markers that occur in the source text are not filled in.
    throw InvalidJsonFormatException(Replace(std::move(message), "{1}", Excerpt(at)));
  }

  [[noreturn]] void FailNeither(std::size_t at, char c) const {
    std::string message =
        "JSON error at '{0}' '{2}': Read a '{1}' character, but because currently not parsing neither key, nor value, "
        "this is not allowed.";
    message = Replace(std::move(message), "{0}", std::to_string(at));
    message = Replace(std::move(message), "{1}", std::string(1, c));
    throw InvalidJsonFormatException(Replace(std::move(message), "{2}", Excerpt(at)));
  }

  // Two values without a separator would otherwise run together into one.
  [[noreturn]] void FailAfterValue(std::size_t at, char c) const {
    Fail(at, std::string("JSON error at '{0}' '{1}': Read a '") + c + "' character after a complete value; expected ',', '}' or ']'.");
  }

  // Either returns a value or throws, so callers may dereference the result directly. Fewer than
  // four remaining characters are an error here, unlike other text that ends early.
  std::optional<char32_t> ReadHex4(std::size_t from) const {
    if (from + 4 > text_.size()) {
      throw InvalidJsonFormatException("The incoming unicode sequence '0x" + std::string(text_.substr(from)) +
                                       "' can not be parsed to an integer!");
    }
    std::string_view digits = text_.substr(from, 4);
    std::string_view trimmed = digits;
    while (!trimmed.empty() && IsWhiteSpace(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsWhiteSpace(trimmed.back())) trimmed.remove_suffix(1);
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value, 16);
    // All characters left after trimming must be hex digits; 00g1 stops at the g and is refused.
    if (trimmed.empty() || ec != std::errc() || ptr != trimmed.data() + trimmed.size()) {
      throw InvalidJsonFormatException("The incoming unicode sequence '0x" + std::string(digits) +
                                       "' can not be parsed to an integer!");
    }
    return static_cast<char32_t>(value);
  }

  // `i` is at the backslash; leaves it at the escape's last character. False when the text ends.
  bool DecodeEscape(std::size_t& i, std::string& out) const {
    if (i + 1 >= text_.size()) {
      i = text_.size();
      return false;
    }
    const char c = text_[++i];
    switch (c) {
      case '"': case '\\': case '/': out += c; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        char32_t code = *ReadHex4(i + 1);
        i += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          // A pair of escapes stands for one character outside the basic plane.
          if (i + 6 < text_.size() && text_[i + 1] == '\\' && text_[i + 2] == 'u') {
            char32_t low = *ReadHex4(i + 3);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              i += 6;
              ::Engine::Utf8::Append(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
              return true;
            }
          }
          code = kReplacement;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
          code = kReplacement;
        }
        ::Engine::Utf8::Append(out, code);
        return true;
      }
      default: {
        std::size_t at = i;
        // The message shows the whole character after the backslash, not just its first byte. A
        // malformed one is reported by its byte value.
        char32_t code = DecodeUtf8(text_, at).value_or(static_cast<unsigned char>(c));
        std::string shown(text_.substr(i, at - i));
        throw InvalidJsonFormatException("The incoming character '" + shown + "' (" + std::to_string(code) +
                                         ") is not a valid escaped character!");
      }
    }
  }

  // Not owned: the caller's text must stay alive until Read returns.
  std::string_view text_;
  // Shared with the trees that are made, so their texts outlive this Reader.
  std::shared_ptr<detail::TreeText> store_;
  Scratch* scratch_ = nullptr;
  std::unique_ptr<Scratch> own_;
};

void WriteEntryLeaf(const PropertyTree::Entry& entry, std::string& out) {
  const std::string_view text = entry.Text();
  // The text is checked again even when no quotes are asked for, so an entry that is not valid
  // unquoted still gives valid JSON.
  if (entry.IsJson() && !entry.EnquoteValue() && IsValidRawValue(text)) {
    out += text;
    return;
  }
  out += '"';
  JsonParser::AppendEscaped(text, out);
  out += '"';
}

void WriteEntry(const PropertyTree::Entry& entry, bool withKey, bool& first, std::string& out) {
  // The caller keeps `first` across all its calls, so commas come out right even when leaves and
  // sub-trees are written in separate loops.
  if (!first) out += ',';
  first = false;
  if (withKey) {
    out += '"';
    JsonParser::AppendEscaped(entry.Key().View(), out);
    out += "\":";
  }
  if (entry.IsTree()) JsonParser::WriteTree(*entry.Tree(), out);
  else WriteEntryLeaf(entry, out);
}
}  // namespace

PropertyTreePtr JsonParser::ParseJsonToPropertyTree(std::string_view text) {
  std::size_t end = 0;
  return ParseJsonToPropertyTree(text, 0, end);
}

PropertyTreePtr JsonParser::ParseJsonToPropertyTree(std::string_view text, std::size_t start, std::size_t& end) {
  return Reader(text).Read(start, end);
}

std::string JsonParser::GetJsonFromPropertyTree(const PropertyTree& tree) {
  std::string out;
  WriteTree(tree, out);
  return out;
}

void JsonParser::WriteLeaf(const TextProperty& property, std::string& out) {
  // A text property that is not a JsonProperty carries no JSON kind and is written in quotes, even
  // if it looks like a number.
  auto* json = dynamic_cast<const JsonProperty*>(&property);
  if (json != nullptr && !json->EnquoteValue() && IsValidRawValue(json->Value())) {
    out += json->Value();
    return;
  }
  out += '"';
  AppendEscaped(property.Value(), out);
  out += '"';
}

void JsonParser::WriteTree(const PropertyTree& tree, std::string& out) {
  const bool sequential = tree.HasSequentialLayout();
  const std::size_t count = tree.EntryCount();
  out += sequential ? '[' : '{';
  bool first = true;
  if (sequential && tree.InIndexOrder()) {
    for (std::size_t i = 0; i < count; ++i) WriteEntry(tree.EntryAt(i), false, first, out);
  } else if (sequential) {
    // Out of order after changes: leaves before sub-trees, then by index, keys that are no index last.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(count);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < count; ++i) {
        const PropertyTree::Entry entry = tree.EntryAt(i);
        if (entry.IsTree() != (pass == 1)) continue;
        order.emplace_back(entry.KeyIsIndex() ? entry.KeyIndex() : std::numeric_limits<std::uint64_t>::max(), i);
      }
    }
    // The index is the only sort key, and the stable sort keeps leaves before sub-trees where
    // indexes are equal. Leaf 2, leaf 0 and tree 1 come out as 0, 1, 2.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, position] : order) WriteEntry(tree.EntryAt(position), false, first, out);
  } else {
    // Two rounds over the same entries keep the stored order within each group: {"a":{},"b":1} is
    // written as {"b":1,"a":{}}.
    for (std::size_t i = 0; i < count; ++i) {
      const PropertyTree::Entry entry = tree.EntryAt(i);
      if (!entry.IsTree()) WriteEntry(entry, true, first, out);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const PropertyTree::Entry entry = tree.EntryAt(i);
      if (entry.IsTree()) WriteEntry(entry, true, first, out);
    }
  }
  out += sequential ? ']' : '}';
}

std::string JsonParser::Escape(std::string_view text) {
  std::string out;
  AppendEscaped(text, out);
  return out;
}

void JsonParser::AppendEscaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of plain characters are copied in one piece; only the character that stops a run is
    // looked at singly.
    const std::size_t run = i;
    while (i < text.size() && kChars.plain[static_cast<unsigned char>(text[i])]) ++i;
    out.append(text.data() + run, i - run);
    if (i >= text.size()) break;
    const char c = text[i];
    switch (c) {
      case '\b': out += "\\b"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      default: break;
    }
    std::size_t from = i;
    // Malformed UTF-8 would make the output invalid JSON text; it becomes the replacement character.
    char32_t code = DecodeUtf8(text, i).value_or(kReplacement);
    if (EscapedAsUnicode(code)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    } else {
      // Characters that need no escape stay in UTF-8, including those outside the basic plane.
      out.append(text.substr(from, i - from));
    }
  }
}

// Adds the quotes only. Text that may hold quotes, backslashes or control characters has to go
// through Escape first.
std::string JsonParser::Enquote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace Velmora::Serialization::Json
