/*
 * Drives windows through their states, from Init through Hidden, Showing, Shown and Hiding, and
 * checks the order of events, the fade, input and the canvas. Windows and their listeners write
 * each call into a shared journal, which Take hands over and empties, so a test takes it before
 * the step it wants to look at. The first fixture adds a transitions manager and needs frames for
 * a fade to finish. The instant fixture starts without one, so there show and hide end inside the
 * call.
 */
#include "game/foundation/windows/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/foundation/controller/named_sound_player.h"
#include "game/foundation/windows/base_window.h"
#include "game/foundation/windows/window_singleton.h"
#include "tests/game/foundation/windows/window_test_support.h"

namespace {

using GameTesting::JournalWindow;
using Utils::UI::Window;
using State = Utils::UI::Window::State;
using Journal = std::vector<std::string>;

class WindowStatesTest : public GameTesting::WindowTest {
 protected:
  // Without the manager the windows would skip their fades, and the half-way states tested here
  // would not occur.
  WindowStatesTest() { AddManager(); }
};

TEST_F(WindowStatesTest, InitializeResetsThePoseTellsListenersAndHidesAtOnce) {
  auto& window = MakeWindow("Menu");
  EXPECT_EQ(window.CurrentState(), State::Init);
  EXPECT_TRUE(Take().empty());

  // Setting up runs a complete hide inside the call: listeners hear OnInited first, then the
  // hiding events follow, and the window's own Init comes last.
  window.Initialize();
  EXPECT_EQ(Take(), (Journal{"Listener.OnInited", "Menu:StartHiding", "Menu:UStartHiding", "Menu:OnStartHiding",
                             "Listener.OnHide", "Menu:Hidden", "Menu:UHidden", "Menu:OnHidden", "Menu:Init"}));
  EXPECT_EQ(window.CurrentState(), State::Hidden);
  EXPECT_TRUE(window.IsHidden());
  EXPECT_EQ(window.Transform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(Alpha(window), 0.0f);
  EXPECT_FALSE(CanvasOn(window));
  EXPECT_FALSE(TakesInput(window));
}

// A later builder step puts a listener under a window that gathered its listeners already: only
// an adopted one hears the window, once, and a known one is not told twice.
TEST_F(WindowStatesTest, AListenerAddedAfterTheWindowWasSetUpHearsItOnceAdopted) {
  auto& window = MakeWindow("Menu", true);
  Take();
  auto& late = Engine::SceneObject::Create("Late Panel");
  late.Transform().SetParent(&window.Transform());
  auto& listener = late.AddComponent<GameTesting::JournalListener>();
  listener.journal = &journal;
  // Passing false skips the fade, so the whole sequence up to UShown is in the journal without a
  // frame being stepped.
  window.Show(false);
  EXPECT_EQ(Take(), (Journal{"Menu:StartShowing", "Menu:UStartShowing", "Menu:OnStartShowing", "Listener.OnShow",
                             "Menu:OnShown", "Menu:Shown", "Menu:UShown"}))
      << "only the listener gathered at set-up hears it";
  window.Hide(false);
  Take();

  window.AdoptListener(listener);
  EXPECT_EQ(Take(), (Journal{"Listener.OnInited"})) << "told it was set up, as the others were";
  window.AdoptListener(listener);
  EXPECT_TRUE(Take().empty());
  window.Show(false);
  // Listener.OnShow appears twice because two listeners now hear the window, not because one is
  // told twice, even though the late one was adopted two times.
  EXPECT_EQ(Take(), (Journal{"Menu:StartShowing", "Menu:UStartShowing", "Menu:OnStartShowing", "Listener.OnShow",
                             "Listener.OnShow", "Menu:OnShown", "Menu:Shown", "Menu:UShown"}));

  // Before the window gathers them, it finds the listener itself: adopting it changes nothing.
  auto& manual = MakeWindow("Manual");
  auto* found = manual.GameObject().GetComponentInChildren<GameTesting::JournalListener>(true);
  ASSERT_NE(found, nullptr);
  manual.AdoptListener(*found);
  EXPECT_TRUE(Take().empty());
  manual.Initialize();
  // The listener was both adopted and found by the window's own search, yet it may hear OnInited
  // just once.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Listener.OnInited"), 1);
}

// With the flag set, the window has already been set up and hidden when MakeWindow returns;
// without it, the window waits in Init for a call to Initialize.
TEST_F(WindowStatesTest, AutoInitializeRunsInTheCreationStepAndIsOffByDefault) {
  auto& automatic = MakeWindow("Auto", true);
  EXPECT_EQ(automatic.CurrentState(), State::Hidden);
  EXPECT_EQ(MakeWindow("Manual").CurrentState(), State::Init);
  EXPECT_FALSE(Utils::UI::BaseWindow().autoInitialize);
}

TEST_F(WindowStatesTest, ShowFadesInWithEventsInOrder) {
  auto& window = MakeWindow("Menu", true);
  Take();
  int completed = 0;
  window.Show([&] { window.Note("completed"); ++completed; });
  // Before the first frame just the starting events are out. The canvas is on by now so that the
  // fade can be seen, but input waits for Shown.
  EXPECT_EQ(Take(), (Journal{"Menu:StartShowing", "Menu:UStartShowing", "Menu:OnStartShowing", "Listener.OnShow"}));
  EXPECT_EQ(window.CurrentState(), State::Showing);
  EXPECT_TRUE(CanvasOn(window));
  EXPECT_FALSE(TakesInput(window));

  // Half-way through 0.25 s the eased alpha is exactly one half.
  world_.StepFrames(1, 0.125);
  EXPECT_NEAR(Alpha(window), 0.5f, 1e-5f);
  // The fade eases as 3t^2 - 2t^3. At 0.1875 s of 0.25 s, t is 0.75, which gives 1.6875 - 0.84375
  // = 0.84375.
  world_.StepFrames(1, 0.0625);
  EXPECT_NEAR(Alpha(window), 0.84375f, 1e-5f);
  EXPECT_TRUE(Take().empty());

  // The frame lengths are exact in binary, so their sum reaches 0.25 s with no rounding error and
  // the fade ends in this very frame.
  world_.StepFrames(1, 0.0625);
  // The caller's callback runs before the window's own shown events.
  EXPECT_EQ(Take(), (Journal{"Menu:completed", "Menu:OnShown", "Menu:Shown", "Menu:UShown"}));
  EXPECT_EQ(window.CurrentState(), State::Shown);
  EXPECT_EQ(Alpha(window), 1.0f);
  EXPECT_TRUE(TakesInput(window));

  // Shown already: a plain show does nothing, one with a callback calls it at once.
  window.Show();
  EXPECT_TRUE(Take().empty());
  window.Show([&] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(window.CurrentState(), State::Shown);
}

TEST_F(WindowStatesTest, HideFadesOutAndStopsTakingInputAtOnce) {
  auto& window = MakeWindow("Menu", true);
  window.Show();
  world_.StepFrames(20, kFrame);
  Take();

  window.Hide();
  // IsHidden is true from the start of the hide, while the state is still Hiding. The canvas has
  // to stay on until the fade ends, or there would be nothing left to fade.
  EXPECT_EQ(Take(), (Journal{"Menu:StartHiding", "Menu:UStartHiding", "Menu:OnStartHiding", "Listener.OnHide"}));
  EXPECT_EQ(window.CurrentState(), State::Hiding);
  EXPECT_TRUE(window.IsHidden());
  EXPECT_FALSE(TakesInput(window));
  EXPECT_TRUE(CanvasOn(window));
  world_.StepFrames(1, 0.125);
  EXPECT_NEAR(Alpha(window), 0.5f, 1e-5f);
  world_.StepFrames(1, 0.125);
  EXPECT_EQ(Take(), (Journal{"Menu:Hidden", "Menu:UHidden", "Menu:OnHidden"}));
  EXPECT_EQ(window.CurrentState(), State::Hidden);
  EXPECT_EQ(Alpha(window), 0.0f);
  EXPECT_FALSE(CanvasOn(window));
}

TEST_F(WindowStatesTest, HideDuringShowEndsHiddenWithoutShown) {
  auto& window = MakeWindow("Menu", true);
  window.Show();
  world_.StepFrames(1, 0.125);
  Take();
  // The show is half done at this point, with an alpha near 0.5.
  window.Hide();
  // The hide starts its own fade at its beginning: the alpha jumps to 1.
  world_.StepFrames(1, 0.0);
  // A frame of zero length applies the new fade's first value without moving it on, which makes
  // the jump visible.
  EXPECT_EQ(Alpha(window), 1.0f);
  world_.StepFrames(30, kFrame);
  // Menu:Shown is absent: the interrupted show must not finish later on top of the hide.
  EXPECT_EQ(Take(), (Journal{"Menu:StartHiding", "Menu:UStartHiding", "Menu:OnStartHiding", "Listener.OnHide",
                             "Menu:Hidden", "Menu:UHidden", "Menu:OnHidden"}));
  EXPECT_EQ(window.CurrentState(), State::Hidden);

  // And the other way round: a show during the hide starts again from alpha 0.
  window.Show();
  world_.StepFrames(30, kFrame);
  window.Hide();
  world_.StepFrames(1, 0.125);
  window.Show();
  world_.StepFrames(1, 0.0);
  EXPECT_EQ(Alpha(window), 0.0f);
  world_.StepFrames(30, kFrame);
  EXPECT_EQ(window.CurrentState(), State::Shown);
}

TEST_F(WindowStatesTest, AHideFromAStartShowingHandlerEndsTheShow) {
  auto& window = MakeWindow("Menu", true);
  // With the fade off, Show would run through to Shown in one call, so the hide happens in the
  // middle of it.
  window.hideShowTransition = false;
  Take();
  bool once = true;
  window.StartShowing += [&](Window& shown) {
    // The flag lets the handler hide the window on the first show alone.
    if (std::exchange(once, false)) shown.Hide();
  };
  window.Show();
  world_.StepFrames(5, kFrame);
  const Journal calls = Take();
  // When the handler returns, the outer Show must notice that the window was hidden meanwhile and
  // stop, or it would report Shown after Hidden.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Menu:Shown"), 0);
  EXPECT_EQ(calls.back(), "Menu:OnHidden");
  EXPECT_EQ(window.CurrentState(), State::Hidden);
  EXPECT_FALSE(CanvasOn(window));
}

TEST_F(WindowStatesTest, ANeverInitialisedWindowCannotBeShownNorHidden) {
  auto& window = MakeWindow("Menu");
  int completed = 0;
  // The window stays in Init, but the callback is still called, so a caller waiting for it is not
  // left hanging.
  window.Show([&] { ++completed; });
  window.Show();
  // Hiding it would put it in Hidden without its canvas cached, ready to be shown by the next call.
  window.Toggle();
  window.Hide();
  window.Hide(false);
  window.InternalHideWindow();
  window.Show();
  world_.StepFrames(20, kFrame);
  // One call in all: the later shows bring no callback of their own and do not repeat this one.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(window.CurrentState(), State::Init);
  EXPECT_TRUE(Take().empty());
}

TEST_F(WindowStatesTest, BackWindowIsHiddenThenShownAgainOnce) {
  auto& menu = MakeWindow("Menu", true);
  auto& shop = MakeWindow("Shop", true);
  menu.Show();
  world_.StepFrames(20, kFrame);

  // Naming the menu as back window hides it now and brings it back when the shop is hidden.
  shop.Show(&menu, {});
  world_.StepFrames(20, kFrame);
  EXPECT_EQ(menu.CurrentState(), State::Hidden);
  EXPECT_EQ(shop.CurrentState(), State::Shown);

  shop.Hide();
  world_.StepFrames(20, kFrame);
  EXPECT_EQ(menu.CurrentState(), State::Shown);
  EXPECT_EQ(shop.CurrentState(), State::Hidden);

  menu.Hide();
  // The link to the menu was used up by the first hide. This show names no back window, so hiding
  // the shop again leaves the menu hidden.
  shop.Show();
  world_.StepFrames(20, kFrame);
  shop.Hide();
  world_.StepFrames(20, kFrame);
  EXPECT_EQ(menu.CurrentState(), State::Hidden);
}

TEST_F(WindowStatesTest, HideFormsDifferInTheBackWindowOnly) {
  // Each form of hiding, on a window opened over a back window.
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*hide)(Window&);
    State back;
  };
  // Hide() and Toggle() bring the back window up again. The forms with a bool leave it hidden, so
  // Hide(true) is not the same as Hide(), and InternalHideWindow leaves it hidden too.
  const Case cases[] = {
      {"Hide()", [](Window& w) { w.Hide(); }, State::Shown},
      {"Hide(true)", [](Window& w) { w.Hide(true); }, State::Hidden},
      {"Hide(false)", [](Window& w) { w.Hide(false); }, State::Hidden},
      {"InternalHideWindow", [](Window& w) { w.InternalHideWindow(); }, State::Hidden},
      {"Toggle", [](Window& w) { w.Toggle(); }, State::Shown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows of earlier cases are still in the scene, so the case name goes into the new ones to
    // tell them apart.
    auto& back = MakeWindow(std::string("Back ") + c.name, true);
    auto& front = MakeWindow(std::string("Front ") + c.name, true);
    back.Show();
    world_.StepFrames(20, kFrame);
    front.Show(&back, {});
    world_.StepFrames(20, kFrame);
    c.hide(front);
    world_.StepFrames(20, kFrame);
    EXPECT_EQ(front.CurrentState(), State::Hidden);
    EXPECT_EQ(back.CurrentState(), c.back);
  }
}

TEST_F(WindowStatesTest, ToggleAlternatesAndForgetsTheCompletionCallback) {
  auto& window = MakeWindow("Menu", true);
  int completed = 0;
  window.Show([&] { ++completed; });
  world_.StepFrames(20, kFrame);
  window.Hide();
  world_.StepFrames(20, kFrame);
  // A show without a callback replaces nothing but forgets the old one.
  window.Toggle();
  world_.StepFrames(20, kFrame);
  EXPECT_EQ(window.CurrentState(), State::Shown);
  // The count stays at 1 although the window was shown twice: the first show's callback does not
  // carry over to the toggle.
  EXPECT_EQ(completed, 1);
  window.Toggle();
  world_.StepFrames(20, kFrame);
  EXPECT_EQ(window.CurrentState(), State::Hidden);
}

// The scene's sounds, as the sounds controller offers them to windows.
class RecordingSounds : public Engine::Behaviour, public INamedSoundPlayer {
 public:
  // Names are kept in the order they were asked for, so a test sees both what was played and how
  // often.
  std::vector<std::string> played;
  void PlayNamedSound(std::string_view name) override { played.emplace_back(name); }
  void StopNamedSound(std::string_view) override {}
};

TEST_F(WindowStatesTest, ShownSoundPlaysThroughTheScenesSoundsWhenFullyShown) {
  auto& sounds = Engine::SceneObject::Create("Sounds").AddComponent<RecordingSounds>();
  auto& loud = MakeWindow("Loud", true);
  loud.ShownSound = "popup";
  auto& quiet = MakeWindow("Quiet", true);
  loud.Show();
  quiet.Show();
  // Both windows are still fading in, and the sound belongs to the end of the fade.
  EXPECT_TRUE(sounds.played.empty());
  world_.StepFrames(20, kFrame);
  // The quiet window has no sound name and must not ask for one, not even with an empty name.
  EXPECT_EQ(sounds.played, std::vector<std::string>{"popup"});
}

TEST_F(WindowStatesTest, AWindowDestroyedDuringItsFadeIsLeftAlone) {
  auto& window = MakeWindow("Menu", true);
  window.Show();
  world_.StepFrame(kFrame);
  // One frame into the fade, the manager still has a transition running for this window. It has to
  // drop it, or later frames would work on a destroyed object.
  Engine::Destroy(window.GameObject());
  world_.StepFrames(30, kFrame);
  EXPECT_TRUE(Utils::TransitionsManager::Instance()->Transitions().empty());
}

class InstantWindowTest : public GameTesting::WindowTest {};

TEST_F(InstantWindowTest, WithoutAManagerOrWithoutTheFadeShowAndHideAreInstant) {
  struct Case {
    const char* name;
    bool withManager;
    bool fade;
  };
  // The case without a manager has to come first, because the manager added for the second stays
  // for the rest of the test.
  for (const Case& c : {Case{"no manager", false, true}, Case{"fade off", true, false}}) {
    SCOPED_TRACE(c.name);
    if (c.withManager) AddManager();
    auto& window = MakeWindow(c.name, true);
    window.hideShowTransition = c.fade;
    Take();
    window.Show();
    // No frame is stepped in this test, so the last showing event must be in the journal as soon
    // as Show returns.
    EXPECT_EQ(journal.back(), std::string(c.name) + ":UShown");
    EXPECT_EQ(window.CurrentState(), State::Shown);
    EXPECT_EQ(Alpha(window), 1.0f);
    window.Hide();
    EXPECT_EQ(window.CurrentState(), State::Hidden);
    EXPECT_FALSE(CanvasOn(window));
  }
}

class MainMenu : public Utils::UI::WindowSingleton<MainMenu> {};

TEST_F(InstantWindowTest, WindowSingletonIsFoundOnFirstUseAndNeverMade) {
  // Asking whether there is an instance must not create one; the menu made below is then found by
  // the first call to Instance.
  EXPECT_FALSE(MainMenu::IsInstanceExists());
  auto& menu = MakeWindow<MainMenu>("Main", true);
  EXPECT_EQ(MainMenu::Instance(), &menu);
  Engine::Destroy(menu.GameObject());
  world_.StepFrame(kFrame);
  // After the window is destroyed the singleton gives null, neither the old pointer nor a new
  // window.
  EXPECT_EQ(MainMenu::Instance(), nullptr);
}

TEST_F(InstantWindowTest, EventListenerRaisesItsBindableEvents) {
  auto& window = MakeWindow("Menu");
  auto* listener = window.GameObject().GetComponentInChildren<Utils::UI::WindowEventListener>(true);
  ASSERT_NE(listener, nullptr);
  Journal calls;
  // These handlers stay silent, as this listener's overrides do not raise the events. If they did,
  // each name would appear twice in calls.
  listener->Inited += [&] { calls.push_back("Inited"); };
  listener->Shown += [&] { calls.push_back("Shown"); };
  listener->Hidden += [&] { calls.push_back("Hidden"); };
  // The base listener raises; the journal listener of the fixture overrides, so use a plain one.
  auto& plainObject = Engine::SceneObject::Create("Plain");
  plainObject.Transform().SetParent(&window.Transform());
  auto& plain = plainObject.AddComponent<Utils::UI::WindowEventListener>();
  plain.Inited += [&] { calls.push_back("Inited"); };
  plain.Shown += [&] { calls.push_back("Shown"); };
  plain.Hidden += [&] { calls.push_back("Hidden"); };
  window.Initialize();
  window.Show();
  window.Hide();
  // Initialize hides the window at once, which is why a Hidden comes before the first Shown.
  EXPECT_EQ(calls, (Journal{"Inited", "Hidden", "Shown", "Hidden"}));
}

}  // namespace
