/*
 * Turns UTF-8 text with tags into a list of characters that each carry their color, size, bold,
 * italic and sprite. Tokenize cuts the text into literals and recognised tags, MatchTags decides
 * which tags count, and Parse walks the tokens with the current style in stacks and counters.
 * Tokens hold byte offsets into the source, so a tag that does not count can still be written out
 * as plain text. Parse relies on MatchTags having paired each closing tag it obeys.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/text/utf8.h"

namespace Engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kObjectReplacement = 0xFFFC;
// A tag longer than this is no tag: it keeps a stray "<" from swallowing a paragraph.
constexpr size_t kMaxTagLength = 128;

// The value is 0xRRGGBB without alpha; ParseColor makes named colors opaque.
struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},     {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF},  {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},    {"red", 0xFF0000},      {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

enum class TagKind { Bold, Italic, Color, Size, Sprite };

// The source bytes are [begin, end), angle brackets included for a tag. MatchTags sets honoured; a
// tag without it is treated as text.
struct Token {
  size_t begin = 0;
  size_t end = 0;
  bool isTag = false;
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color;
  float size = 0;
  int sprite = -1;
  bool honoured = false;
};

// Decodes one code point at `pos`, advancing it; malformed sequences give U+FFFD for one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  // The lead byte's high bits give the length; 0 marks a stray continuation byte or a lead that
  // UTF-8 does not allow.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  // The shift leaves just the payload bits: for three bytes 0x7F >> 3 is 0x0F. So E2 82 AC starts
  // as 2, becomes 0x82 and ends as 0x20AC.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is given up, so the byte that broke the sequence is decoded again on
      // its own.
      ++pos;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Smallest value for each length, to reject overlong forms: C0 80 decodes to 0, below the 0x80
  // two bytes need. Surrogates and values past U+10FFFF are refused as well.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return value;
}

// Strips one matching pair of quotes. A quote on one side only stays, and the value then fails to
// parse.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// The number must use up the whole value, so "20px" is refused, as are zero, negative and infinite
// sizes.
std::optional<float> ParseSize(std::string_view value) {
  float size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0) {
    return std::nullopt;
  }
  return size;
}

// Negative indices are refused, which keeps -1 free to mean no sprite.
std::optional<int> ParseIndex(std::string_view value) {
  int index = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
  if (error != std::errc() || end != value.data() + value.size() || index < 0) return std::nullopt;
  return index;
}

// Reads the inside of "<...>"; nullopt when it is no tag we know.
std::optional<Token> ReadTag(std::string_view inside) {
  Token token;
  token.isTag = true;
  // Closing tags carry no value, and sprite has no closing form, so "</sprite>" stays text. Names
  // match exactly, lower case only.
  if (!inside.empty() && inside.front() == '/') {
    token.closing = true;
    inside.remove_prefix(1);
    if (inside == "b") token.kind = TagKind::Bold;
    else if (inside == "i") token.kind = TagKind::Italic;
    else if (inside == "color") token.kind = TagKind::Color;
    else if (inside == "size") token.kind = TagKind::Size;
    else return std::nullopt;
    return token;
  }
  if (inside == "b") {
    token.kind = TagKind::Bold;
    return token;
  }
  if (inside == "i") {
    token.kind = TagKind::Italic;
    return token;
  }
  size_t equals = inside.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = inside.substr(0, equals);
  std::string_view value = Unquoted(inside.substr(equals + 1));
  if (name == "color") {
    auto color = RichTextParser::ParseColor(value);
    if (!color) return std::nullopt;
    token.kind = TagKind::Color;
    token.color = *color;
  } else if (name == "size") {
    auto size = ParseSize(value);
    if (!size) return std::nullopt;
    token.kind = TagKind::Size;
    token.size = *size;
  } else if (name == "sprite") {
    auto index = ParseIndex(value);
    if (!index) return std::nullopt;
    token.kind = TagKind::Sprite;
    token.sprite = *index;
  } else {
    return std::nullopt;
  }
  return token;
}

Token Literal(size_t begin, size_t end) {
  Token token;
  token.begin = begin;
  token.end = end;
  return token;
}

// For "a<b>c" this gives literal [0,1), tag [1,4) and literal [4,5). Rejected brackets leave
// literalStart alone and so remain part of the surrounding literal.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t literalStart = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    // Stopping at "<" as well means that in "1 < 2 <b>" the first bracket is passed over and the
    // second still gets its chance.
    size_t close = text.find_first_of("<>", pos + 1);
    if (close == std::string_view::npos || text[close] != '>' || close - pos > kMaxTagLength) {
      ++pos;
      continue;
    }
    auto tag = ReadTag(text.substr(pos + 1, close - pos - 1));
    if (!tag) {
      ++pos;
      continue;
    }
    if (literalStart < pos) tokens.push_back(Literal(literalStart, pos));
    tag->begin = pos;
    tag->end = close + 1;
    tokens.push_back(*tag);
    pos = literalStart = close + 1;
  }
  if (literalStart < text.size()) tokens.push_back(Literal(literalStart, text.size()));
  return tokens;
}

// An opening tag counts only with its closing tag after it, properly nested; the rest is text.
void MatchTags(std::vector<Token>& tokens) {
  // Indices of opening tags still waiting for their closing tag, innermost last.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    if (!token.isTag) continue;
    if (token.kind == TagKind::Sprite) {
      token.honoured = true;
    } else if (!token.closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].kind == token.kind) {
      token.honoured = tokens[open.back()].honoured = true;
      open.pop_back();
    }
  }
}
}  // namespace

std::optional<Color> RichTextParser::ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::string_view digits = value.substr(1);
    // Only RRGGBB and RRGGBBAA are accepted; three-digit short forms are not.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    uint32_t bits = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Six digits get full alpha, so "#FF0000" becomes 0xFF0000FF and both lengths unpack alike.
    if (digits.size() == 6) bits = (bits << 8) | 0xFF;
    auto channel = [&](int shift) { return static_cast<float>((bits >> shift) & 0xFF) / 255.0f; };
    return Color(channel(24), channel(16), channel(8), channel(0));
  }
  for (const auto& named : kNamedColors) {
    if (named.name == value) {
      auto channel = [&](int shift) { return static_cast<float>((named.rgb >> shift) & 0xFF) / 255.0f; };
      return Color(channel(16), channel(8), channel(0), 1.0f);
    }
  }
  return std::nullopt;
}

// With richText off the whole text is one literal, so tags appear as typed.
RichText RichTextParser::Parse(std::string_view text, bool richText, Color baseColor) {
  std::vector<Token> tokens = richText ? Tokenize(text) : std::vector<Token>{Literal(0, text.size())};
  MatchTags(tokens);

  RichText out;
  // Each character uses up at least one source byte, so the byte count is an upper bound here.
  out.characters.reserve(text.size());
  out.visibleText.reserve(text.size());
  // The bottom entry is the style outside all tags. It is never popped, because an honoured
  // closing tag has had its opening tag pushed before it.
  std::vector<Color> colors{baseColor};
  // Size 0 marks characters that no size tag covers.
  std::vector<float> sizes{0.0f};
  int boldDepth = 0;
  int italicDepth = 0;
  // Counts UTF-16 units of visibleText. Sprites add nothing to that text, so a sprite shares its
  // index with the character after it.
  int utf16Index = 0;
  auto append = [&](char32_t c, int sprite) {
    RichTextCharacter character{c, utf16Index, colors.back(), sizes.back(), boldDepth > 0, italicDepth > 0, sprite};
    out.characters.push_back(character);
  };
  for (const Token& token : tokens) {
    if (!token.isTag || !token.honoured) {
      size_t pos = token.begin;
      while (pos < token.end) {
        char32_t c = DecodeUtf8(text, pos);
        append(c, -1);
        Utf8::Append(out.visibleText, c);
        // Code points above U+FFFF take a surrogate pair, hence two units.
        utf16Index += c > 0xFFFF ? 2 : 1;
      }
      continue;
    }
    switch (token.kind) {
      case TagKind::Sprite: append(kObjectReplacement, token.sprite); break;
      // A depth rather than a flag, so in "<b>a<b>b</b>c</b>" the c is still bold after the inner
      // tag closes.
      case TagKind::Bold: boldDepth += token.closing ? -1 : 1; break;
      case TagKind::Italic: italicDepth += token.closing ? -1 : 1; break;
      case TagKind::Color:
        if (token.closing) colors.pop_back();
        else colors.push_back(token.color);
        break;
      case TagKind::Size:
        if (token.closing) sizes.pop_back();
        else sizes.push_back(token.size);
        break;
    }
  }
  return out;
}

}  // namespace Engine
