// The words the desktop stand-ins show: the application's localization where it has them, English
// where it has none.
#include "platform/desktop/overlay_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "platform/desktop/mediation_ad_modal_overlay.h"
#include "platform/desktop/tracking_question_modal_overlay.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

// A localization that knows German words for some keys only; an empty text stands for a key that
// is there without a translation.
class OverlayTextsTest : public PluginTest {
 protected:
  // The lookup captures this and reads german_, so it must not outlive the fixture; the destructor
  // takes it out while the map still exists.
  OverlayTextsTest() {
    OverlayTexts::SetLookup([this](std::string_view key) -> std::optional<std::string> {
      // The map compares std::string keys only, so the view has to be turned into a string for the
      // search.
      const auto it = german_.find(std::string(key));
      if (it == german_.end()) return std::nullopt;
      return it->second;
    });
  }
  ~OverlayTextsTest() override { OverlayTexts::Reset(); }

  static std::string LabelAt(Engine::SceneObject& root, const char* path) {
    auto* at = root.Transform().Find(path);
    auto* label = at ? at->GameObject().GetComponent<Engine::Text>() : nullptr;
    return label ? label->GetText() : "<none>";
  }

  std::map<std::string, std::string> german_ = {
      {"tracking_question_allow", "Erlauben"},
      {"tracking_question_title", ""},
      {"test_ad_reward_in", "Belohnung in {0} s"},
      {"test_ad_banner", "Testbanner ohne Platzhalter"},
  };
  Engine::World world_;
};

TEST_F(OverlayTextsTest, ATextIsTheLocalizationsWhenItHasOneAndEnglishOtherwise) {
  struct Case {
    const char* key;
    const char* english;
    const char* shown;
  };
  const Case cases[] = {
      {"tracking_question_allow", "Allow", "Erlauben"},
      {"tracking_question_refuse", "Ask App Not to Track", "Ask App Not to Track"},  // unknown key
      {"tracking_question_title", "Allow?", "Allow?"},                               // empty translation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(OverlayTexts::Get(c.key, c.english), c.shown);
  }
  // The text is chosen first and the placeholder filled afterwards, so {0} becomes 5 in the German
  // pattern and, for the unknown key on the next line, in the English one as well.
  EXPECT_EQ(OverlayTexts::Format("test_ad_reward_in", "Reward in {0} s", "5"), "Belohnung in 5 s");
  EXPECT_EQ(OverlayTexts::Format("test_ad_reward_ready", "Reward in {0} s", "5"), "Reward in 5 s");
  EXPECT_EQ(OverlayTexts::Format("test_ad_banner", "Test banner", "5"), "Testbanner ohne Platzhalter")
      << "a translation without the placeholder shows as it is";
}

TEST_F(OverlayTextsTest, TheTrackingQuestionAndTheTestAdsAreWrittenInThePlayersLanguage) {
  TrackingQuestionModalOverlay question;
  question.Show([](TrackingAnswer) {});
  ASSERT_NE(question.Root(), nullptr);
  // The path uses the English object name although the label reads "Erlauben": objects keep their
  // names in every language, only the text changes.
  EXPECT_EQ(LabelAt(*question.Root(), "Panel/Allow/Label"), "Erlauben");
  EXPECT_EQ(LabelAt(*question.Root(), "Panel/Ask App Not to Track/Label"), "Ask App Not to Track");
  // rfind from position 0 tests for a beginning. The title's translation is empty, so the English
  // text shows; what follows the game's name is left open.
  EXPECT_EQ(LabelAt(*question.Root(), "Panel/Title").rfind("Allow \"Rope Duel\"", 0), 0u);
  question.Close();

  MediationAdModalOverlay ads;
  ads.ShowRewarded(3.0f, {});
  auto* shown = Engine::SceneObject::Find(MediationAdModalOverlay::kFullscreenRootName);
  ASSERT_NE(shown, nullptr);
  const std::string countdown = std::string(MediationAdModalOverlay::kPanelName) + "/" + MediationAdModalOverlay::kCountdownName;
  // No frame has been stepped since the ad was shown, so the countdown still stands at its full 3
  // seconds.
  EXPECT_EQ(LabelAt(*shown, countdown.c_str()), "Belohnung in 3 s");
  ads.CloseFullscreen();
}

}  // namespace
}  // namespace Platform::Testing
