#pragma once

#include <string>
#include <vector>

namespace Velmora::Localization::Internal {

// One measured word of a label's text, in glyph units of the label's font and size.
struct Word {
  // The marker between two lines.
  static const Word& NewLine();

  std::string rawLogicalString;
  bool isNonWhitespace = false;
  int advance = 0;
  bool isNewLine = false;
  int maxHeight = 0;
  // Whether a space follows the word when another word comes after it on the same line.
  bool appendSpace = false;
};

// A text split into words and lines, with the widths wrapping works from.
struct Paragraph {
  std::vector<Word> words;
  int lines = 0;
  int longestLineLength = 0;
  int longestWordLength = 0;

  // Recounts lines and lengths from the words: an empty text is one empty line, and a space counts
  // where the word before asks for one, as the built text writes it.
  void Measure(int spaceWidth);
};

}  // namespace Velmora::Localization::Internal
