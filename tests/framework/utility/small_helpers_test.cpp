/*
 * Covers several small helpers: base-62 identifiers, list and sorting extensions, font fallback
 * and keyed time measurement. Tests that expect log output create a LogLines first, act, and then
 * compare the captured lines. The font and performance helpers keep process-wide state that ends
 * with a World, so some tests open a World in an inner scope and check what is left after it
 * closes.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/scene/world.h"
#include "engine/text/font_locator.h"
#include "framework/core/utility/extension_methods.h"
#include "framework/core/utility/font_utility.h"
#include "framework/core/utility/performance.h"
#include "framework/core/utility/simple_guid.h"

namespace Velmora {
namespace {

using Utility::SimpleGuid;

// What the framework's log writes while a test runs, read from the engine console.
class LogLines {
 public:
  // The handler captures this, so the object must stay in place while subscribed, and the
  // destructor has to remove the handler before the members go. Echo is off in between to keep
  // expected messages out of the test output.
  LogLines() {
    ::Engine::Console::SetEcho(false);
    handler_ = [this](const std::string& text, const std::string&, ::Engine::LogKind) {
      // Guards against a message logged from another thread while Get copies the list.
      std::lock_guard lock(mutex_);
      lines_.push_back(text);
    };
    ::Engine::Console::LogMessageReceived().Add(handler_);
  }
  ~LogLines() {
    ::Engine::Console::LogMessageReceived().Remove(handler_);
    ::Engine::Console::SetEcho(true);
  }
  // Returns a copy, so the caller can read it without the lock.
  std::vector<std::string> Get() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  ::Engine::Console::MessageEvent::Handler handler_;
};

TEST(SimpleGuidTest, CountsInBase62) {
  struct Row {
    const char* previous;
    std::optional<std::size_t> maximum;
    const char* next;
  };
  // Digits come first, then upper case, then lower case, so 9 is followed by A and Z by a. A z
  // wraps to 0 and carries: "a0zz" becomes "a100". When the carry leaves the front the text grows
  // by one, "zz" to "000". A maximum of 0 sets no limit.
  const Row rows[] = {
      {"", std::nullopt, "0"},   {"0", std::nullopt, "1"},  {"9", std::nullopt, "A"},    {"Z", std::nullopt, "a"},
      {"0z", std::nullopt, "10"}, {"zz", std::nullopt, "000"}, {"zz", 3, "000"},        {"a0zz", 4, "a100"},
      {"zz", 0, "000"},
  };
  for (const auto& row : rows) EXPECT_EQ(SimpleGuid::NextGuid(row.previous, row.maximum), row.next) << row.previous;
  // Growing to three characters would pass the maximum, so it throws instead of wrapping round to
  // a value already used.
  EXPECT_THROW(SimpleGuid::NextGuid("zz", 2), ::Engine::Exception);
  EXPECT_THROW(SimpleGuid::NextGuid("zz", 1), ::Engine::Exception);
  EXPECT_EQ(SimpleGuid::NextGuidOfLength("", 3), "000");
  EXPECT_THROW(SimpleGuid::NextGuidOfLength("zzz", 3), ::Engine::Exception);
  EXPECT_EQ(SimpleGuid::FirstGuid(4), "0000");

  std::string random = SimpleGuid::NewGuid(24);
  EXPECT_EQ(random.size(), 24u);
  EXPECT_EQ(random.find_first_not_of(SimpleGuid::Chars), std::string::npos);
  // With 62 to the power 24 possible values, two equal results by chance can be ruled out.
  EXPECT_NE(random, SimpleGuid::NewGuid(24));
}

TEST(ExtensionMethodsTest, TopologicalSortPlacesDependenciesFirst) {
  std::map<std::string, std::vector<std::string>> needs{
      {"Assets", {"Logger", "LoopHost"}}, {"Logger", {}}, {"LoopHost", {"Logger"}}, {"Consent", {}}};
  // Reads needs by reference, so the edit further down changes what later sorts see.
  auto dependencies = [&](const std::string& item) { return needs[item]; };
  std::vector<std::string> items{"Assets", "Consent", "LoopHost", "Logger"};
  // Items are visited in input order, each after its dependencies: Assets pulls in Logger and then
  // LoopHost, whose own need for Logger is already met. Consent keeps its place after them.
  EXPECT_EQ(ExtensionMethods::TopologicalSort(items, dependencies, true),
            (std::vector<std::string>{"Logger", "LoopHost", "Assets", "Consent"}));

  // Closes the loop Assets, Logger, Assets. The error names Assets because the walk starts there
  // and meets it again.
  needs["Logger"] = {"Assets"};
  try {
    ExtensionMethods::TopologicalSort(items, dependencies, true);
    FAIL() << "a cycle must be reported";
  } catch (const ::Engine::Exception& e) {
    EXPECT_STREQ(e.what(), "Cyclic dependency found on item 'Assets'");
  }
  // With the last argument false the same cycle is tolerated and no item is lost or repeated; the
  // order is left unchecked.
  EXPECT_EQ(ExtensionMethods::TopologicalSort(items, dependencies, false).size(), 4u);
}

TEST(ExtensionMethodsTest, ShuffleAndPickStayWithinTheList) {
  // A fixed seed makes the generator's sequence the same on each run.
  std::mt19937 random(7);
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  ExtensionMethods::Shuffle(list, random);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Every element can reach every place: over many shuffles the first slot sees them all.
  std::set<int> firsts;
  // With a fair shuffle the chance that a given value never comes first in 200 rounds is
  // (3/4)^200, about 1e-25.
  for (int i = 0; i < 200; ++i) {
    std::vector<int> again{1, 2, 3, 4};
    ExtensionMethods::Shuffle(again, random);
    firsts.insert(again[0]);
  }
  EXPECT_EQ(firsts.size(), 4u);

  std::vector<int> one{9};
  ExtensionMethods::Shuffle(one, random);
  EXPECT_EQ(one, std::vector<int>{9});
  // An empty list gives the value-initialised element, here 0, whereas Last below throws.
  EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<int>{}, random), 0);
  EXPECT_EQ(ExtensionMethods::PickRandom(one, random), 9);
  // The key is the last digit, so 11 and 21 repeat the key of 1 and are dropped. The first item of
  // each key stays, in input order.
  EXPECT_EQ(ExtensionMethods::DistinctBy(std::vector<int>{1, 11, 2, 21, 3}, [](int v) { return v % 10; }),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ExtensionMethods::Yield(5), std::vector<int>{5});
  EXPECT_THROW(ExtensionMethods::Last(std::vector<int>{}), std::out_of_range);
}

class FontUtilityTest : public ::testing::Test {
 protected:
  // Done in SetUp and not in a constructor because ASSERT macros return from a void function; a
  // failure here also skips the test body, which dereferences both fonts.
  void SetUp() override {
    auto file = ::Engine::FontLocator::Find("Arial.ttf");
    ASSERT_TRUE(file) << "install fonts-liberation2";
    sans_ = ::Engine::Font::Load(*file, "Arial.ttf");
    auto other = ::Engine::FontLocator::Find("DejaVuSans.ttf");
    ASSERT_TRUE(other) << "install fonts-dejavu-core";
    other_ = ::Engine::Font::Load(*other);
    ASSERT_TRUE(sans_ && other_);
    FontUtility::SetDefaultFont(other_);
  }

  // The font under test and the default it falls back to. Both are declared before world_, so they
  // outlive it.
  std::optional<::Engine::Font> sans_, other_;
  // Its end gives the next run the default font looked up again.
  ::Engine::World world_;
};

TEST_F(FontUtilityTest, LayoutCharactersAlwaysCountAsPresent) {
  for (char32_t c : {U'\t', U'\n', U'\r', char32_t{0x7F}, char32_t{0xA0}, char32_t{0x2019}}) {
    EXPECT_TRUE(FontUtility::FontHasCharacter(*sans_, c)) << static_cast<int>(c);
  }
  EXPECT_TRUE(FontUtility::FontHasCharacter(*sans_, U'g'));
  // A CJK ideograph that the font lacks, so the check does not simply accept everything.
  EXPECT_FALSE(FontUtility::FontHasCharacter(*sans_, 0x4E00));
}

TEST_F(FontUtilityTest, ATextTheFontCannotDrawFallsBackToTheDefault) {
  LogLines log;
  EXPECT_EQ(FontUtility::ValidateText(*sans_, "Caf\xC3\xA9\t\xE2\x80\x99ok"), *sans_);
  // A character outside the basic plane is passed over: the font is kept and nothing is logged.
  EXPECT_EQ(FontUtility::ValidateText(*sans_, "emoji \xF0\x9F\x98\x80 skipped"), *sans_);
  EXPECT_TRUE(log.Get().empty());
  // The bytes are U+4E00, 19968 in decimal as the log line shows. The literal is split before "b"
  // because b is a hex digit and would be read as part of the \x80 escape.
  EXPECT_EQ(FontUtility::ValidateText(*sans_, "a\xE4\xB8\x80" "b"), *other_);
  EXPECT_EQ(log.Get(), (std::vector<std::string>{"Unsupported character \xE4\xB8\x80 (19968) in text \"a\xE4\xB8\x80" "b\""}));
}

// A default font given for one run is not the next run's: that one looks the font up again.
TEST(FontUtilityRunTest, TheDefaultFontGivenForARunEndsWithIt) {
  const std::optional<::Engine::Font> lookedUp = FontUtility::DefaultFont();
  auto other = ::Engine::FontLocator::Find("DejaVuSans.ttf");
  ASSERT_TRUE(other) << "install fonts-dejavu-core";
  const std::optional<::Engine::Font> given = ::Engine::Font::Load(*other);
  ASSERT_TRUE(given);
  {
    ::Engine::World run;
    // An explicit empty default is an answer in itself and must not set off a new lookup.
    FontUtility::SetDefaultFont(std::nullopt);
    EXPECT_FALSE(FontUtility::DefaultFont().has_value());
    FontUtility::SetDefaultFont(given);
    EXPECT_EQ(FontUtility::DefaultFont(), given);
  }
  const std::optional<::Engine::Font> again = FontUtility::DefaultFont();
  // A machine may have no default font at all, so the two lookups need only agree. Fonts are
  // compared by file because the second lookup may load a new one.
  ASSERT_EQ(again.has_value(), lookedUp.has_value());
  if (again) EXPECT_EQ(again->File(), lookedUp->File());
}

TEST(PerformanceTest, MeasuresByKeyAndReportsMisuse) {
  LogLines log;
  ::Engine::ManualClock clock;
  Diagnostics::Performance::StartExecution("load");
  Diagnostics::Performance::StartExecution("load");
  // Half a second at 60 frames per second gives the 30 frames in the expected line.
  clock.Advance(std::chrono::milliseconds(500));
  Diagnostics::Performance::EndExecution("load");
  Diagnostics::Performance::EndExecution("load");
  EXPECT_EQ(log.Get(), (std::vector<std::string>{"The key load already is measured. ignoring",
                                                 "Execution of load ended. Measured time: 0.5. Approx: 30 60FPS frames",
                                                 "The key load already not being currently measured. ignoring"}));
}

TEST(PerformanceTest, AMeasureLeftOpenEndsWithItsRun) {
  {
    ::Engine::World run;
    Diagnostics::Performance::StartExecution("left open");
  }
  // Capture begins after the run has ended. Had the key survived, the next start would log that it
  // is already measured, giving two lines where one is expected.
  LogLines log;
  Diagnostics::Performance::StartExecution("left open");
  Diagnostics::Performance::EndExecution("left open");
  ASSERT_EQ(log.Get().size(), 1u);
  // No manual clock is set here, so the measured time varies and only the start of the line is
  // compared.
  EXPECT_TRUE(log.Get()[0].starts_with("Execution of left open ended.")) << log.Get()[0];
}

}  // namespace
}  // namespace Velmora
