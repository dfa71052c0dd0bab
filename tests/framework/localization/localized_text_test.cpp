/*
 * Checks texts that are looked up by key or given raw, filled with parameters and computed again
 * when something changes, first on their own and then inside scene components. Tests that need
 * translations call StartFramework first; without it there is no service and a key reads as
 * itself. Setters mark a text dirty, Value brings it up to date, and a batch puts the update off
 * until its outermost end. Components get their texts through world frames, and a registered one
 * also follows language switches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/localized_text.h"
#include "framework/localization/localized_text_component.h"
#include "framework/localization/semaphore.h"
#include "tests/framework/localization/localized_startup_fixture.h"

namespace Velmora::Testing {
namespace {

using Engine::LogKind;
using Localization::LocalizedEntry;
using Localization::LocalizedText;

// This is a property without enclosing braces, to be placed inside a larger configuration. The bad
// key exists in English alone and has a placeholder that is never closed.
constexpr const char* kLocalizationNode = R"("localization":{
  "languages":[{"name":"English"},{"name":"German"}],
  "languageTranslationsCollection":{
    "english":{"title":"Garage","pair":"{0} and {1}","one":"Hello {0}","name":"Ann","bad":"{0"},
    "german":{"title":"Werkstatt","pair":"{0} und {1}","one":"Hallo {0}","name":"Anna"}}})";

class LocalizedTextTest : public LocalizedStartupTest {
 protected:
  LocalizedTextTest() : LocalizedStartupTest(kLocalizationNode) {}
};

TEST_F(LocalizedTextTest, FacadeAliasesReturnTheCreatedService) {
  StartFramework();
  EXPECT_EQ(Core::Locale(), Core::Localization());
  EXPECT_EQ(Core::GetService<Localization::ILocalizationService>(), Core::Localization());
  EXPECT_TRUE(Core::Localization()->IsInitialized());
}

TEST_F(LocalizedTextTest, WithoutAServiceKeysReadAsThemselves) {
  LocalizedText text("title");
  EXPECT_TRUE(text.IsDirty());
  // ToString returns the stored text without computing it, so it is still empty here; Value does
  // the work and must therefore come second.
  EXPECT_EQ(text.ToString(), "");
  EXPECT_EQ(text.Value(), "title");
  // The false marks x as raw text. The key pair has no placeholders of its own, so the parameter
  // leaves no trace in the result.
  LocalizedText withParameter("pair", std::make_shared<std::vector<LocalizedEntry>>(1, LocalizedEntry("x", false)));
  EXPECT_EQ(withParameter.Value(), "pair");
}

TEST_F(LocalizedTextTest, KeysTranslateAndFollowParameters) {
  StartFramework();
  LocalizedText text("title");
  EXPECT_EQ(text.Value(), "Garage");

  LocalizedText pair("pair");
  pair.SetLocalizedStringParameter(0, "name");
  pair.SetRawStringParameter(1, "Bob");
  EXPECT_EQ(pair.Value(), "Ann and Bob");
  EXPECT_EQ(pair.Parameters(), (std::vector<std::string>{"Ann", "Bob"}));

  // The false makes this a raw text: it is not looked up, but its placeholders are still filled.
  LocalizedText raw("Score: {0}", false);
  raw.SetRawStringParameter(0, "12");
  EXPECT_EQ(raw.Value(), "Score: 12");

  Core::Localization()->SetActiveLanguage(std::string_view("German"));
  // Marking the text dirty makes Value compute it again in German: the pattern and the localized
  // parameter change, and the raw Bob stays.
  pair.MarkDirty();
  EXPECT_EQ(pair.Value(), "Anna und Bob");
}

TEST_F(LocalizedTextTest, AParameterCountMismatchShowsTheTextUnformattedAndLogs) {
  StartFramework();
  struct Case {
    // With one parameter, pair fails because {1} has no value, and bad fails on its unclosed
    // brace. Both are reported as a wrong parameter count, and the pattern is shown as it is.
    const char* key;
    const char* expected;
  } cases[] = {{"pair", "{0} and {1}"}, {"bad", "{0"}};
  for (const Case& c : cases) {
    logs_.Clear();
    LocalizedText text(c.key);
    text.SetRawStringParameter(0, "x");
    EXPECT_EQ(text.Value(), c.expected);
    EXPECT_TRUE(logs_.Contains(LogKind::Error, std::string("Incorrect parameters count (1) in LocalizedText using "
                                                           "localized string key \"") + c.key + "\". FormatException message: "))
        << c.key;
  }
}

TEST_F(LocalizedTextTest, SettingAFarParameterPadsWithEmptyKeyEntries) {
  StartFramework();
  LocalizedText text("one");
  // Writing index 2 into an empty list creates entries 0 and 1 as well. They hold empty keys,
  // which read as empty texts.
  text.SetRawStringParameter(2, "z");
  ASSERT_EQ(text.Params()->size(), 3u);
  EXPECT_EQ(text.Parameters(), (std::vector<std::string>{"", "", "z"}));
  EXPECT_TRUE((*text.Params())[0].isValueLocalizedStringKey);

  // Rewriting an entry changes its kind and keeps the other field as it was.
  text.SetLocalizedStringParameter(2, "name");
  EXPECT_EQ((*text.Params())[2].rawString, "z");
  EXPECT_EQ(text.Parameters()[2], "Ann");

  EXPECT_THROW(text.SetRawStringParameter(-1, "bad"), ArgumentException);
  Exceptions::Deinitialize();
  // With exceptions turned off the negative index is ignored, and the list keeps its three
  // entries.
  text.SetRawStringParameter(-1, "bad");
  EXPECT_EQ(text.Params()->size(), 3u);
}

TEST_F(LocalizedTextTest, BatchEditsRecomputeOnceAtTheOutermostEnd) {
  StartFramework();
  LocalizedText text("pair");
  int dirty = 0, updated = 0;
  text.BecameDirty += [&] { ++dirty; };
  text.ValueUpdated += [&] { ++updated; };
  text.BeginBatchEdit();
  text.BeginBatchEdit();
  text.SetRawStringParameter(0, "a");
  text.SetRawStringParameter(1, "b");
  text.SetLocalizedStringKey(std::string("pair"));
  text.EndBatchEdit();
  // Each setter reports dirty even inside the batch, and so does setting the key to the value it
  // already had. Two begins need two ends, so the first EndBatchEdit updates nothing.
  EXPECT_EQ(dirty, 3);
  EXPECT_EQ(updated, 0);
  text.EndBatchEdit();
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(text.ToString(), "a and b");

  EXPECT_THROW(text.EndBatchEdit(), std::logic_error);
  EXPECT_EQ(updated, 1);
}

TEST_F(LocalizedTextTest, NullKeysAndTextsAreWarnedAboutAndStoredEmpty) {
  LocalizedText text("title");
  text.SetLocalizedStringKey(std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Setting null reference as a key. Make sure this was intended!"));
  EXPECT_EQ(text.Entry()->localizedStringKey, "");
  text.SetRawString(std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Setting null reference as a text. Make sure this was intended!"));
  EXPECT_FALSE(text.Entry()->isValueLocalizedStringKey);
}

// There is no fixture here, so the test turns exceptions on and off itself.
TEST(SemaphoreTest, CountsNestingAndRaisesOnTheEdgesOnly) {
  Exceptions::Initialize(nullptr);
  Semaphore semaphore;
  int locked = 0, unlocked = 0;
  semaphore.Locked += [&] { ++locked; };
  semaphore.Unlocked += [&] { ++unlocked; };
  semaphore.Raise();
  semaphore.Raise();
  EXPECT_TRUE(semaphore.IsLocked());
  EXPECT_EQ(semaphore.Value(), 2);
  semaphore.Release();
  EXPECT_EQ(unlocked, 0);
  semaphore.Release();
  EXPECT_TRUE(semaphore.IsUnlocked());
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(unlocked, 1);
  // A release without a matching raise throws and leaves the count at 0 instead of taking it to
  // -1.
  EXPECT_THROW(semaphore.Release(), std::logic_error);
  EXPECT_EQ(semaphore.Value(), 0);
  Exceptions::Deinitialize();
}

// ---- Components ---------------------------------------------------------------------------------

// Writes what it is given to a list that outlives it.
class RecordingLabel : public Engine::Component, public Localization::ITextTarget {
 public:
  explicit RecordingLabel(std::vector<std::string>* shown) : shown_(shown) {}
  void SetText(const std::string& text) override { shown_->push_back(text); }

 private:
  std::vector<std::string>* shown_;
};

TEST_F(LocalizedTextTest, AComponentFollowsSwitchesUntilItIsDestroyed) {
  StartFramework();
  auto& object = Engine::SceneObject::Create("label");
  std::vector<std::string> shown;
  // The test never connects the label to the localized text; being on the same object is enough.
  object.AddComponent<RecordingLabel>(&shown);
  auto& text = object.AddComponent<Localization::LocalizedUiText>();
  text.localizedText.SetLocalizedStringKey(std::string("title"));
  world_.StepFrame(0.02);
  EXPECT_TRUE(text.RegisteredInLocalizationService());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Garage");

  // The switch reaches the label at once, without another frame.
  Core::Localization()->SetActiveLanguage(std::string_view("German"));
  EXPECT_EQ(shown.back(), "Werkstatt");

  Engine::Destroy(object);
  world_.StepFrame(0.02);
  // The size is taken after the frame that follows Destroy, so a difference could come only from
  // the switch.
  const std::size_t before = shown.size();
  Core::Localization()->SetActiveLanguage(std::string_view("English"));
  EXPECT_EQ(shown.size(), before);
}

TEST_F(LocalizedTextTest, TheSetterTakesALegacyKeyOnlyIntoAnEmptyText) {
  StartFramework();
  auto& fresh = Engine::SceneObject::Create("fresh").AddComponent<Localization::Internal::LocalizedTextSetter>();
  std::vector<std::string> raised;
  fresh.textChanged += [&](const std::string& value) { raised.push_back(value); };
  fresh.localizedStringKey = "title";

  auto& filled = Engine::SceneObject::Create("filled").AddComponent<Localization::LocaleTextSetter>();
  filled.localizedStringKey = "title";
  filled.localizedText.SetLocalizedStringKey(std::string("name"));
  world_.StepFrame(0.02);

  // An empty text takes over the legacy key, and the old field is cleared. In the filled component
  // both keys stay as they were, and the conflict is logged.
  EXPECT_EQ(fresh.localizedStringKey, "");
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), "Garage");
  EXPECT_EQ(filled.localizedText.Value(), "Ann");
  EXPECT_EQ(filled.localizedStringKey, "title");
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "LocalizedTextSetter contains legacy localization key (title), but it "
                                             "cannot be restored to already filled localizedText (name)."));
}

}  // namespace
}  // namespace Velmora::Testing
