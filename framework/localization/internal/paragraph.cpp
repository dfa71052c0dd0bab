/*
 * Recomputes a paragraph's line count and its longest line and word from the advances stored in
 * its words, so it has to run again after the words change.
 */
#include "framework/localization/internal/paragraph.h"

#include <algorithm>

namespace Velmora::Localization::Internal {

const Word& Word::NewLine() {
  static const Word newLine{.isNewLine = true};
  return newLine;
}

void Paragraph::Measure(int spaceWidth) {
  lines = 1;
  longestLineLength = 0;
  longestWordLength = 0;
  int line = 0;
  const Word* previous = nullptr;
  for (const Word& word : words) {
    if (word.isNewLine) {
      ++lines;
      line = 0;
      previous = nullptr;
      continue;
    }
    // The space is charged when the next word arrives: with spaceWidth 3, advances 10 and 20 give
    // 33, and a trailing space adds nothing.
    if (previous && previous->appendSpace) line += spaceWidth;
    line += word.advance;
    previous = &word;
    longestLineLength = std::max(longestLineLength, line);
    longestWordLength = std::max(longestWordLength, word.advance);
  }
}

}  // namespace Velmora::Localization::Internal
