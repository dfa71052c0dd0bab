/*
 * Checks the way from a font name to a loaded face: FontLocator finds a file, Font::Load opens it,
 * and both report failure with an empty optional.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "engine/core/console.h"
#include "engine/text/font_locator.h"

namespace Engine {
namespace {

TEST(FontTest, TheDefaultFontNameFindsItsFreeStandIn) {
  auto file = FontLocator::Find("Arial.ttf");
  ASSERT_TRUE(file.has_value()) << "install fonts-liberation2";
  auto font = Font::Load(*file, "Arial.ttf");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->Name(), "Arial.ttf");
  EXPECT_EQ(font->FamilyName(), "Liberation Sans");
  EXPECT_TRUE(font->HasGlyph(U'A'));
  EXPECT_TRUE(font->HasGlyph(U'\u00E9'));
  EXPECT_FALSE(font->HasGlyph(U'\u4E00'));  // no CJK in a Latin face
  Font copy = *font;
  EXPECT_EQ(copy, *font);
  EXPECT_FALSE(FontLocator::Find("No Such Font.ttf").has_value());
}

TEST(FontTest, AFileThatIsNoFontIsRefused) {
  Console::SetEcho(false);
  char pattern[] = "/tmp/font-test-XXXXXX";
  // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path folder(pattern);
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // Load opens the file.
  std::ofstream(folder / "not-a-font.ttf") << "plain text";
  EXPECT_FALSE(Font::Load(folder / "not-a-font.ttf").has_value());
  EXPECT_FALSE(Font::Load(folder / "missing.ttf").has_value());
  std::filesystem::remove_all(folder);
  Console::SetEcho(true);
}

}  // namespace
}  // namespace Engine
