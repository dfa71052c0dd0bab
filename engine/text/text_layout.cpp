/*
 * Turns marked-up text into positioned glyphs, sprites and caret boxes inside a rectangle centred
 * on the origin. LayoutText parses the text, finds the font, settles the size, trying several when
 * best fit is on, and runs the final layout. Faces and bidi levels are resolved once because they
 * do not depend on the base size; each size tried is then shaped, broken into lines and measured,
 * and the final one is also truncated and emitted. These steps share the item list and the glyph
 * list that shaping refills, so shaping at a size must come before the other steps for that size.
 */
#include "engine/text/text_layout.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"

namespace Engine {

namespace {
// Slack for rounding in summed advances, so that text in a rectangle of exactly its own width or
// height is not wrapped or cut by a tiny excess.
constexpr float kFitTolerance = 0.01f;
constexpr int kNoFont = -1;

// The no-break space U+00A0 is in neither this set nor the control set, so it is shaped like a
// letter, gives no break opportunity and is not trimmed at a line end.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Characters that allow a line break beside them without a space. Hangul syllables (U+AC00 and up)
// lie outside these ranges, so Korean words break at spaces.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Punctuation a CJK line must not start with, and punctuation it must not end with.
bool IsClosingPunctuation(char32_t c) {
  constexpr char32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B,
                                   0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x3015, 0x30FC};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool IsOpeningPunctuation(char32_t c) {
  constexpr char32_t kOpening[] = {0xFF08, 0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0x3014};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// Decides only whether the bidi algorithm runs at all; the real direction of each character comes
// from the levels it computes. Besides right-to-left scripts it accepts the invisible marks that
// can turn text around.
bool IsRightToLeftCandidate(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B ||
         c == 0x202E || c == 0x2067;
}

// ICU's bidi works on UTF-16, so characters above U+FFFF become a surrogate pair: U+1F600 leaves
// 0xF600 after the subtraction, which gives 0xD83D and 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c > 0xFFFF) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// One logical character on its way through shaping and line breaking.
struct Item {
  const RichTextCharacter* source = nullptr;
  int baseFont = kNoFont;  // the face that covers the character, before styling
  // The face actually drawn from, after styling. Sprites and control characters keep kNoFont; they
  // own no glyphs, so it is not used to look up a face.
  int fontIndex = kNoFont;
  SyntheticStyle synthetic;
  uint8_t level = 0;
  // This field and those below are rewritten by each Shape call, while those above are settled
  // once in the constructor.
  float size = 0;
  size_t glyphBegin = 0;
  size_t glyphCount = 0;
  float advance = 0;

  char32_t CodePoint() const { return source->codePoint; }
  bool IsSprite() const { return source->spriteIndex >= 0; }
  bool IsShaped() const { return !IsSprite() && !IsControl(CodePoint()); }
};

// A half-open range of item indices. Lines follow each other without gaps, and a newline belongs
// to the line it ends.
struct Line {
  size_t begin = 0;
  size_t end = 0;
  size_t trimmedEnd = 0;  // without trailing spaces and the line break
  // Sum of the advances up to trimmedEnd, so hanging spaces affect neither alignment nor the fit
  // test.
  float width = 0;
  float ascent = 0;
  float descent = 0;
  float height = 0;
  float baseline = 0;  // below the top of the text block
  bool kept = true;
};

class Layouter {
 public:
  // The layouter keeps references to the rich text and settings, and its items point into the
  // character vector, so all of these must outlive it unchanged. The primary font has to come
  // first: index 0 serves for coverage, line metrics and sprite sizes.
  Layouter(const RichText& rich, const TextSettings& settings, Vector2 rectSize, Font primary)
      : rich_(rich), settings_(settings), rect_(rectSize) {
    fonts_.push_back(std::move(primary));
    items_.resize(rich.characters.size());
    for (size_t i = 0; i < items_.size(); ++i) items_[i].source = &rich.characters[i];
    ResolveFaces();
    ResolveLevels();
  }

  // Reshapes at the given size and overwrites the shared glyphs and advances, so a caller that
  // goes on to lay out must shape again. Width is tested even when wrapping is off, which lets
  // best fit shrink long unwrapped lines; height is tested at the bottom of the last line.
  bool Fits(float baseSize) {
    Shape(baseSize);
    bool wrap = settings_.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = BreakLines(wrap);
    MeasureLines(lines, baseSize);
    for (const Line& line : lines) {
      if (line.width > rect_.x + kFitTolerance) return false;
    }
    return lines.empty() || lines.back().baseline + lines.back().descent <= rect_.y + kFitTolerance;
  }

  TextLayoutResult Run(float baseSize) {
    TextLayoutResult result;
    result.visibleText = rich_.visibleText;
    result.fontSizeUsed = baseSize;
    Shape(baseSize);

    // The preferred size is taken from lines broken at newlines only and before truncation, so it
    // does not depend on the rectangle.
    auto unwrapped = BreakLines(false);
    MeasureLines(unwrapped, baseSize);
    for (const Line& line : unwrapped) result.preferredSize.x = std::max(result.preferredSize.x, line.width);
    if (!unwrapped.empty()) result.preferredSize.y = unwrapped.back().baseline + unwrapped.back().descent;

    auto lines = settings_.horizontalOverflow == HorizontalWrapMode::Wrap ? BreakLines(true) : std::move(unwrapped);
    // Measuring resets every value it computes, so doing it twice on lines that were not wrapped
    // is harmless. It has to come before Truncate, which reads the baselines.
    MeasureLines(lines, baseSize);
    Truncate(lines);
    result.lineCount = static_cast<int>(lines.size());
    Emit(lines, result);
    result.fonts = fonts_;
    return result;
  }

 private:
  // Faces are only appended, so indices already stored in items stay valid and still match the
  // copy handed out in the result.
  int IndexOf(const Font& font) {
    auto it = std::find(fonts_.begin(), fonts_.end(), font);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
  }

  // Characters the chosen font lacks are drawn from the first fallback that has them; with none,
  // the chosen font draws its missing-glyph box.
  int CoveringFont(char32_t c, std::map<char32_t, int>& covered) {
    if (auto it = covered.find(c); it != covered.end()) return it->second;
    int index = 0;
    // Spaces stay with the chosen font even if it lacks them, so a gap does not pull in a fallback
    // face and split the shaping run.
    if (!IsSpace(c) && !fonts_[0].HasGlyph(c)) {
      for (const Font& fallback : FontLibrary::FallbackChain()) {
        if (fallback.HasGlyph(c)) {
          index = IndexOf(fallback);
          break;
        }
      }
    }
    covered.emplace(c, index);
    return index;
  }

  // Both maps are caches for this pass: one finds the covering face per character, the other the
  // styled face per combination of face, bold and italic, so the font library is asked once per
  // combination.
  void ResolveFaces() {
    std::map<char32_t, int> covered;
    std::map<std::tuple<int, bool, bool>, std::pair<int, SyntheticStyle>> styled;
    for (Item& item : items_) {
      if (!item.IsShaped()) continue;
      item.baseFont = CoveringFont(item.CodePoint(), covered);
      bool bold = item.source->bold;
      bool italic = item.source->italic;
      auto key = std::make_tuple(item.baseFont, bold, italic);
      auto it = styled.find(key);
      if (it == styled.end()) {
        std::pair<int, SyntheticStyle> choice{item.baseFont, {}};
        if (bold || italic) {
          const Font base = fonts_[item.baseFont];
          if (auto face = FontLibrary::Styled(base, bold, italic)) {
            choice.first = IndexOf(*face);
          } else {
            // With no styled face available, only the parts the base face lacks are synthesized:
            // bold and italic on a face that is already bold leaves just the slant to make up.
            choice.second = {bold && !base.IsBold(), italic && !base.IsItalic()};
          }
        }
        it = styled.emplace(key, choice).first;
      }
      item.fontIndex = it->second.first;
      item.synthetic = it->second.second;
    }
  }

  // Levels stay 0, plain left to right, when no character calls for bidi or when ICU fails. An odd
  // level means right to left.
  void ResolveLevels() {
    bool any = std::any_of(items_.begin(), items_.end(),
                           [](const Item& item) { return IsRightToLeftCandidate(item.CodePoint()); });
    if (!any) return;
    std::u16string text;
    // Levels come back per UTF-16 unit, not per character. After one character above U+FFFF, the
    // next item starts at unit 2, hence the index table.
    std::vector<size_t> unitOfItem(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
      unitOfItem[i] = text.size();
      AppendUtf16(text, items_[i].CodePoint());
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
    // The default-LTR setting takes each paragraph's direction from its first strong character,
    // and left to right if it has none.
    ubidi_setPara(bidi.get(), text.data(), static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
    if (U_FAILURE(status) || levels == nullptr) return;
    // The mask drops ICU's override flag, the top bit, and leaves the bare level.
    for (size_t i = 0; i < items_.size(); ++i) items_[i].level = levels[unitOfItem[i]] & 0x7F;
  }

  float SizeOf(const Item& item, float baseSize) const { return item.source->size > 0 ? item.source->size : baseSize; }

  void Shape(float baseSize) {
    glyphs_.clear();
    size_t i = 0;
    std::u32string run;
    while (i < items_.size()) {
      Item& first = items_[i];
      first.size = SizeOf(first, baseSize);
      first.glyphCount = 0;
      first.advance = 0;
      if (first.IsSprite()) {
        // A sprite is a square, so this advance also serves as its height when lines are measured
        // and the quad is built.
        first.advance = fonts_[0].Metrics(first.size).lineHeight * settings_.spriteScale;
        ++i;
        continue;
      }
      if (!first.IsShaped()) {
        ++i;
        continue;
      }
      // A run extends while face, size, synthetic style and direction stay the same. Colour is not
      // compared, so a colour tag inside a word does not break kerning or ligatures. Only the
      // parity of the level matters, as it gives the direction.
      size_t end = i + 1;
      while (end < items_.size()) {
        Item& next = items_[end];
        if (!next.IsShaped() || next.fontIndex != first.fontIndex || SizeOf(next, baseSize) != first.size ||
            next.synthetic.bold != first.synthetic.bold || next.synthetic.italic != first.synthetic.italic ||
            (next.level & 1) != (first.level & 1)) {
          break;
        }
        ++end;
      }
      run.clear();
      for (size_t k = i; k < end; ++k) {
        items_[k].size = first.size;
        items_[k].glyphCount = 0;
        items_[k].advance = 0;
        char32_t c = items_[k].CodePoint();
        run += c == U'\t' ? U' ' : c;
      }
      auto shaped = fonts_[first.fontIndex].Shape(run, first.size, (first.level & 1) != 0, first.synthetic);
      // Glyphs of one cluster come together; the cluster's first character owns them all.
      for (size_t g = 0; g < shaped.size();) {
        size_t groupEnd = g + 1;
        while (groupEnd < shaped.size() && shaped[groupEnd].cluster == shaped[g].cluster) ++groupEnd;
        // The run holds one code point per item, so a cluster value is an offset from i. The other
        // characters of a ligature keep no glyphs and a zero advance, and are later emitted as
        // empty boxes.
        Item& owner = items_[i + static_cast<size_t>(shaped[g].cluster)];
        owner.glyphBegin = glyphs_.size();
        owner.glyphCount = groupEnd - g;
        for (size_t k = g; k < groupEnd; ++k) {
          owner.advance += shaped[k].xAdvance;
          glyphs_.push_back(shaped[k]);
        }
        g = groupEnd;
      }
      i = end;
    }
  }

  bool CanBreakBefore(size_t i) const {
    char32_t previous = items_[i - 1].CodePoint();
    char32_t current = items_[i].CodePoint();
    // A space may not start a line; it hangs at the end of the line before, and the break comes
    // after the last space.
    if (IsSpace(current)) return false;
    if (IsSpace(previous)) return true;
    // One CJK neighbour is enough to break without a space, unless that would leave closing
    // punctuation at a line start or opening punctuation at a line end.
    return (IsCjk(current) || IsCjk(previous)) && !IsClosingPunctuation(current) && !IsOpeningPunctuation(previous);
  }

  // Greedy: a line ends at the last break opportunity before the first character that would cross
  // the right edge; a word longer than the line is cut where it crosses. Spaces hang at line ends.
  std::vector<Line> BreakLines(bool wrap) const {
    std::vector<Line> lines;
    size_t lineStart = 0;
    size_t lastBreak = 0;
    float x = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (item.CodePoint() == U'\n' && !item.IsSprite()) {
        lines.push_back({lineStart, i + 1});
        lineStart = lastBreak = i + 1;
        x = 0;
        continue;
      }
      // Requiring i to be past the line start gives each line at least one character, even in a
      // rectangle of zero width, and makes the look at the previous item valid.
      if (wrap && i > lineStart) {
        if (CanBreakBefore(i)) lastBreak = i;
        // Characters without an advance, such as the tail of a ligature, do not start a new line.
        // With a width of 50 and advances of 10, "aaa bbb" reaches 60 at the second b, so the line
        // ends at index 4 and x restarts at 10 for the first b.
        if (!IsSpace(item.CodePoint()) && item.advance > 0 && x + item.advance > rect_.x + kFitTolerance) {
          size_t breakAt = lastBreak > lineStart ? lastBreak : i;
          lines.push_back({lineStart, breakAt});
          lineStart = lastBreak = breakAt;
          x = 0;
          for (size_t k = breakAt; k < i; ++k) x += items_[k].advance;
        }
      }
      x += item.advance;
    }
    // Empty text still gets one line, and text ending in a newline gets an empty last one, so
    // "abc" plus a newline counts two lines.
    if (lineStart < items_.size() || lines.empty() || items_.back().CodePoint() == U'\n') {
      lines.push_back({lineStart, items_.size()});
    }
    return lines;
  }

  void MeasureLines(std::vector<Line>& lines, float baseSize) const {
    float previousBaseline = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
      Line& line = lines[n];
      line.trimmedEnd = line.end;
      while (line.trimmedEnd > line.begin) {
        const Item& last = items_[line.trimmedEnd - 1];
        if (last.IsSprite() || !(IsSpace(last.CodePoint()) || IsControl(last.CodePoint()))) break;
        --line.trimmedEnd;
      }
      line.width = 0;
      for (size_t i = line.begin; i < line.trimmedEnd; ++i) line.width += items_[i].advance;
      line.ascent = line.descent = line.height = 0;
      // Line metrics come from the primary font even for fallback glyphs, so a fallback face does
      // not change the line spacing. A sprite stands on the descender: with ascender 16, descender
      // -4 and a sprite of 30, the ascent is 26, the descent 4 and the height at least 30.
      auto include = [&](float size, float extraHeight) {
        FontMetrics metrics = fonts_[0].Metrics(size);
        line.ascent = std::max({line.ascent, metrics.ascender, metrics.descender + extraHeight});
        line.descent = std::max(line.descent, -metrics.descender);
        line.height = std::max(line.height, metrics.lineHeight);
      };
      // An empty line has no characters to measure, so it takes the height of the base size.
      if (line.begin == line.end) include(baseSize, 0);
      for (size_t i = line.begin; i < line.end; ++i) {
        const Item& item = items_[i];
        include(SizeOf(item, baseSize), item.IsSprite() ? item.advance : 0);
      }
      line.height = std::max(line.height, line.ascent + line.descent);
      // The first baseline lies one ascent below the top, so line spacing affects only the
      // distance to later lines.
      line.baseline = n == 0 ? line.ascent : previousBaseline + line.height * settings_.lineSpacing;
      previousBaseline = line.baseline;
    }
  }

  // Cuts whole lines, judged by their bottom edge. Cut lines stay in the list: they count in
  // lineCount and their characters are emitted as invisible.
  void Truncate(std::vector<Line>& lines) const {
    if (settings_.verticalOverflow != VerticalWrapMode::Truncate) return;
    for (Line& line : lines) line.kept = line.baseline + line.descent <= rect_.y + kFitTolerance;
  }

  std::vector<size_t> VisualOrder(const Line& line) const {
    std::vector<size_t> order(line.trimmedEnd - line.begin);
    bool mixed = false;
    std::vector<UBiDiLevel> levels(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      levels[i] = items_[line.begin + i].level;
      mixed = mixed || levels[i] != 0;
    }
    std::vector<int32_t> map(order.size());
    // ICU maps each visual place to a logical index within the line: levels 0 0 1 1 1 give 0 1 4 3
    // 2, to which the line's start is added.
    if (mixed) ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), map.data());
    for (size_t i = 0; i < order.size(); ++i) order[i] = line.begin + (mixed ? static_cast<size_t>(map[i]) : i);
    // Trailing spaces and the newline go last, after the visible text, so they cannot push it away
    // from its aligned edge.
    for (size_t i = line.trimmedEnd; i < line.end; ++i) order.push_back(i);
    return order;
  }

  void Emit(const std::vector<Line>& lines, TextLayoutResult& result) const {
    // The bottom of the last kept line. Cut lines are left out, so middle and lower alignment
    // place only what is shown.
    float blockHeight = 0;
    for (const Line& line : lines) {
      if (line.kept) blockHeight = line.baseline + line.descent;
    }
    // The y of the block's top edge, with y pointing up. For a rectangle 100 high and a block of
    // 40 it is 50 for upper, 20 for middle and -10 for lower alignment.
    float top = rect_.y / 2;
    switch (settings_.alignment) {
      case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight:
        top = blockHeight / 2;
        break;
      case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight:
        top = -rect_.y / 2 + blockHeight;
        break;
      default: break;
    }
    result.characters.reserve(items_.size());
    for (size_t n = 0; n < lines.size(); ++n) {
      const Line& line = lines[n];
      float pen = -rect_.x / 2;
      switch (settings_.alignment) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
          pen = -line.width / 2;
          break;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
          pen = rect_.x / 2 - line.width;
          break;
        default: break;
      }
      float baseline = top - line.baseline;
      // The pen is passed by reference and moves along the line with each item, so characters
      // enter the result in visual order; sourceIndex leads back to the text.
      for (size_t index : VisualOrder(line)) EmitItem(items_[index], static_cast<int>(n), line.kept, baseline, pen, result);
    }
  }

  void EmitItem(const Item& item, int line, bool kept, float baseline, float& pen, TextLayoutResult& result) const {
    const RichTextCharacter& source = *item.source;
    FontMetrics metrics = fonts_[0].Metrics(item.size);
    LaidOutCharacter out;
    out.codePoint = source.codePoint;
    out.sourceIndex = source.sourceIndex;
    out.line = line;
    out.fontSize = item.size;
    out.bold = source.bold;
    out.italic = source.italic;
    out.synthetic = item.synthetic;
    std::fill(std::begin(out.colors), std::end(out.colors), source.color);
    // An empty box as tall as the line, where a caret would stand.
    out.quad = {pen, baseline + metrics.descender, item.advance, metrics.ascender - metrics.descender};
    out.origin = {pen, baseline};
    out.advance = item.advance;
    out.visible = false;
    if (item.IsSprite()) {
      // Sprites keep their own colours; only the text's transparency reaches them.
      std::fill(std::begin(out.colors), std::end(out.colors), Color(1, 1, 1, source.color.a));
      out.isSprite = true;
      out.spriteIndex = source.spriteIndex;
      out.quad = {pen, baseline + metrics.descender, item.advance, item.advance};
      out.visible = kept;
    }
    // Control characters, sprites and the later characters of a cluster have no glyphs, but each
    // still gets an entry, so there is a caret position for it.
    if (item.glyphCount == 0) {
      pen += item.advance;
      result.characters.push_back(out);
      return;
    }
    const Font& font = fonts_[item.fontIndex];
    out.fontIndex = item.fontIndex;
    for (size_t g = item.glyphBegin; g < item.glyphBegin + item.glyphCount; ++g) {
      const ShapedGlyph& glyph = glyphs_[g];
      // Each glyph of a cluster becomes its own entry with the same source index, so one character
      // can appear more than once in the result.
      LaidOutCharacter piece = out;
      piece.glyphIndex = glyph.glyphIndex;
      piece.origin = {pen, baseline};
      piece.advance = glyph.xAdvance;
      GlyphMetrics ink = font.GlyphByIndex(glyph.glyphIndex, item.size, item.synthetic);
      bool hasInk = ink.bounds.width > 0 && ink.bounds.height > 0 && !IsSpace(source.codePoint);
      if (hasInk) {
        // The quad covers the glyph's ink, shifted by the shaping offsets, and not its advance
        // box. Glyphs without ink keep the caret box, as wide as their advance.
        piece.quad = {pen + glyph.xOffset + ink.bounds.x, baseline + glyph.yOffset + ink.bounds.y, ink.bounds.width,
                      ink.bounds.height};
      } else {
        piece.quad.x = pen;
        piece.quad.width = glyph.xAdvance;
      }
      piece.visible = kept && hasInk;
      pen += glyph.xAdvance;
      result.characters.push_back(piece);
    }
  }

  const RichText& rich_;
  const TextSettings& settings_;
  Vector2 rect_;
  std::vector<Font> fonts_;
  std::vector<Item> items_;
  std::vector<ShapedGlyph> glyphs_;
};

// Binary search over whole sizes, which relies on smaller sizes fitting whenever a larger one
// does. The low end is returned without a test if nothing above it fits. A maximum below the
// minimum leaves only the minimum.
float BestFitSize(Layouter& layouter, const TextSettings& settings) {
  int low = static_cast<int>(std::ceil(std::max(1.0f, settings.bestFitMinSize)));
  int high = static_cast<int>(std::floor(std::max(settings.bestFitMinSize, settings.bestFitMaxSize)));
  high = std::max(low, high);
  while (low < high) {
    // Rounds up so that the search advances: with low 10 and high 11 it tries 11, whereas rounding
    // down would try 10 again without end. The range 10 to 40 starts at 25.
    int middle = low + (high - low + 1) / 2;
    if (layouter.Fits(static_cast<float>(middle))) low = middle;
    else high = middle - 1;
  }
  return static_cast<float>(low);
}
}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, Vector2 rectSize) {
  RichText rich = RichTextParser::Parse(text, settings.richText, settings.color);
  auto font = FontLibrary::GetOrDefault(settings.fontName);
  // Without any font the result has no characters or lines, but still carries the visible text and
  // the requested size.
  if (!font) {
    TextLayoutResult empty;
    empty.visibleText = rich.visibleText;
    empty.fontSizeUsed = settings.fontSize;
    return empty;
  }
  Layouter layouter(rich, settings, rectSize, *font);
  float size = settings.bestFit ? BestFitSize(layouter, settings) : settings.fontSize;
  // Run shapes again because the last size tried by best fit need not be the one chosen.
  return layouter.Run(size);
}

}  // namespace Engine
