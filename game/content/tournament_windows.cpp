/*
 * Builds the popups that follow a match: the leaderboard, the championship bracket, its reward
 * chest and the rate popup, and also the controller that holds the bracket. Each builder makes a
 * popup root with its own sorting order, adds the window component to it, then lays out the
 * widgets and hands the component pointers to those it has to drive. Activation comes last, after
 * those pointers and colours are set. Buttons reach their window through a checked reference, so a
 * click does nothing once the window is gone. The bracket and the chest refer to each other, so
 * they are linked only after both exist.
 */
#include "game/content/tournament_windows.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "game/screens/tournament/championship_chest_window.h"
#include "game/screens/tournament/championship_controller.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "game/screens/tournament/rate_me_window.h"
#include "game/screens/tournament/special_arena_bar.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;

// A room's ladder: its opponents and the player.
constexpr int kLadderCards = 6;
// Six cards take 780 of the list's 820 height, which leaves 8 for each of the five gaps. Raise the
// list height along with this value or the card count.
constexpr float kCardHeight = 130.0f;
constexpr int kArenaPlaces = 5;
constexpr int kRewardRows = 3;
// Above the in-match display and the other screens: these follow a match and cover it.
constexpr int kPopupSortingOrder = 20;

// Adds a handler that keeps a Ref instead of the plain reference it was given. The window is
// looked up again at each click, and the action is skipped when the lookup gives null, so the
// button may outlive the window.
template <typename Window, typename Action>
void OnClick(const UiButton& button, Window& window, Action action) {
  Engine::Ref<Window> ref(&window);
  button.button->onClick += [ref, action] {
    if (auto* alive = ref.Get()) action(*alive);
  };
}

// Lifts the window's canvas to the popups' order. The canvas is used without a check, so the kit's
// window root must come with one.
SceneObject& PopupRoot(const UiKit& kit, SceneObject& root, const std::string& name) {
  auto& object = kit.WindowRoot(root, name);
  auto* canvas = object.GetComponent<Engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kPopupSortingOrder;
  return object;
}

// Wrapping is off in each style made here. A label that needs several lines has to turn it on
// afterwards, as the rate popup's text does.
LabelStyle Style(float size, Engine::Color color = Palette::kText, bool bold = false,
                 Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
  LabelStyle style;
  style.size = size;
  style.color = color;
  style.bold = bold;
  style.alignment = alignment;
  style.wrap = false;
  return style;
}

// --- The special-arena bar: trophy places leading to the championship's arena ---

void AddSpecialArenaBar(const UiKit& kit, SceneObject& parent, const UiBox& box) {
  // Stays inactive until the trophy list, the arena image and the colours are set, so the bar
  // never becomes active half filled.
  auto& object = UiKit::Node(parent, "SpecialArenaBar", box);
  object.SetActive(false);
  kit.Inset(object, "Back", UiBox::Fill());
  auto& bar = object.AddComponent<Game::Screens::SpecialArenaBar>();
  kit.Label(object, "Caption", UiBox::Row(1.0f, -34.0f, 56.0f, 30.0f), "special_arena", Style(38.0f, Palette::kTextMuted));
  for (int i = 0; i < kArenaPlaces; ++i) {
    // Centres run from 80 to 560 in steps of 120, so the 96 wide trophies stand 24 apart. In the
    // 820 wide bar the arrow's centre then falls at 650 and the arena's at 740.
    const float x = 80.0f + static_cast<float>(i) * 120.0f;
    auto& trophy = kit.Icon(object, "Trophy" + std::to_string(i), UiSprite::kTrophy,
                            UiBox::At({0.0f, 0.0f}, {x, 70.0f}, {96.0f, 96.0f}, {0.5f, 0.5f}), Palette::kTrophy);
    // Stored from left to right, so an index in the list is also the place's position on the bar.
    bar.trophyImages.push_back(&trophy);
  }
  auto& arrow = kit.Icon(object, "Arrow", UiSprite::kArrow, UiBox::At({1.0f, 0.0f}, {-170.0f, 70.0f}, {70.0f, 70.0f}, {0.5f, 0.5f}),
                         Palette::kTextMuted);
  // The arrow is decoration and must not take taps.
  arrow.raycastTarget = false;
  bar.arenaImage = &kit.Icon(object, "Arena", UiSprite::kCrown,
                             UiBox::At({1.0f, 0.0f}, {-80.0f, 74.0f}, {110.0f, 110.0f}, {0.5f, 0.5f}), Palette::kCoinGold);
  bar.achievedColor = Palette::kTrophy;
  bar.pendingColor = Palette::kDisabled;
  object.SetActive(true);
}

// --- The leaderboard after a match ---

void AddLeaderBoardsWindow(const UiKit& kit, SceneObject& root) {
  // The cards are created once, with empty texts, and the window gets a view of pointers for each
  // of them. A change in the number of opponents has to be matched by the card constant above.
  auto& object = PopupRoot(kit, root, "LeaderBoardsWindow");
  auto& window = object.AddComponent<Game::Screens::LeaderBoardsWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {940.0f, 1560.0f}));
  kit.Title(panel, "tournament");
  AddSpecialArenaBar(kit, panel, UiBox::At({0.5f, 1.0f}, {0.0f, -190.0f}, {820.0f, 180.0f}));

  // Stretched across the panel less 100, so 840 wide. It starts 400 below the top edge, under the
  // arena bar, and ends at 1220, which leaves the lowest 340 of the panel for the button.
  auto& list = kit.List(panel, "Cards", UiBox{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -400.0f}, {-100.0f, 820.0f}},
                        6.0f);
  for (int i = 0; i < kLadderCards; ++i) {
    auto& card = UiKit::ListItem(list, "Card" + std::to_string(i), kCardHeight);
    // Off while it is put together, so that it becomes active with its canvas group and children
    // already in place.
    card.SetActive(false);
    card.AddComponent<Engine::CanvasGroup>();
    Game::Screens::LeaderBoardsWindow::CardView view;
    view.card = &card;
    view.background = &kit.Inset(card, "Back", UiBox::Fill());
    view.place = &kit.PlainLabel(card, "Place", UiBox::At({0.0f, 0.5f}, {70.0f, 0.0f}, {100.0f, 100.0f}, {0.5f, 0.5f}), "",
                                 Style(56.0f, Palette::kTitle, true));
    // The width less 300 leaves 150 free on both sides: the place number covers 20 to 120 from the
    // left edge and the crown 25 to 115 from the right.
    view.nickname = &kit.PlainLabel(card, "Nickname",
                                    UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-300.0f, -20.0f}}, "",
                                    Style(52.0f, Palette::kText, false, Engine::TextAnchor::MiddleLeft));
    view.champion = &kit.Icon(card, "Crown", UiSprite::kCrown, UiBox::At({1.0f, 0.5f}, {-70.0f, 0.0f}, {90.0f, 90.0f}, {0.5f, 0.5f}),
                              Palette::kCoinGold);
    card.SetActive(true);
    window.cards.push_back(view);
  }
  window.playerColor = Palette::kPrimaryButton;
  window.opponentColor = Palette::kPanelInset;

  auto go = kit.Button(panel, "GoNext", UiBox::At({0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 170.0f}), ButtonStyle::Primary,
                       "continue", UiSprite::kArrow);
  OnClick(go, window, [](Game::Screens::LeaderBoardsWindow& alive) { alive.Close(); });
  window.goNext = go.object;
  // Set before the activation below, so whatever the window does on becoming active already finds
  // this flag, the cards and the button.
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The championship bracket ---

// Where each of the fourteen places sits: eight quarter-final places in the left column, the four
// semi-final places between their pairs, the two final places between those.
Vector2 PlacePosition(int place) {
  // Heights are measured from the bracket's centre. The first column runs from 470 for place 0
  // down to -356 for place 7.
  constexpr float kTop = 470.0f;
  constexpr float kStep = 118.0f;
  if (place < 8) return {-300.0f, kTop - kStep * static_cast<float>(place)};
  if (place < 12) {
    const int k = place - 8;
    // Half a step below the upper place of its pair: place 8 sits at 411, midway between place 0
    // at 470 and place 1 at 352.
    return {0.0f, kTop - kStep * (2.0f * static_cast<float>(k) + 0.5f)};
  }
  // Whatever is not below 12 counts as a final place. Place 12 lands at 293, midway between places
  // 8 and 9 at 411 and 175; place 13 lands at -179.
  const int k = place - 12;
  return {300.0f, kTop - kStep * (4.0f * static_cast<float>(k) + 1.5f)};
}

// Returns the window so that the caller can link it with the chest and the controller.
Game::Screens::ChampionshipWindow& AddChampionshipWindow(const UiKit& kit, SceneObject& root) {
  auto& object = PopupRoot(kit, root, "ChampionshipWindow");
  auto& window = object.AddComponent<Game::Screens::ChampionshipWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {1000.0f, 1500.0f}));
  kit.Title(panel, "chempionships");
  auto& bracket = UiKit::Node(panel, "Bracket", UiBox::Centered({0.0f, -20.0f}, {960.0f, 1000.0f}));
  for (int place = 0; place < Game::Screens::ChampionshipBoard::kPlaces; ++place) {
    // Boxes 96 tall at a step of 118 leave 22 between neighbours, and 290 wide boxes in columns
    // 300 apart leave 10.
    auto& back = kit.Inset(bracket, "Place" + std::to_string(place), UiBox::Centered(PlacePosition(place), {290.0f, 96.0f}));
    // Taken by reference, so the pointers land in the window's own array. The index is the place
    // number that PlacePosition uses, and both must keep the same order.
    auto& view = window.places[static_cast<std::size_t>(place)];
    view.background = &back;
    view.nickname = &kit.PlainLabel(back.GameObject(), "Nickname", UiBox::Fill(12.0f), "", Style(40.0f));
  }
  // The winner's cup above the final, and the won final's winner between its two places.
  kit.Icon(bracket, "Cup", UiSprite::kTrophy, UiBox::Centered({300.0f, 470.0f}, {170.0f, 170.0f}), Palette::kTrophy);
  // 57 is the midpoint of the two final places at 293 and -179. It has to be worked out again if
  // the top or the step changes.
  auto& winner = kit.Inset(bracket, "WinView", UiBox::Centered({300.0f, 57.0f}, {290.0f, 96.0f}), Palette::kPrimaryButton);
  window.winView.background = &winner;
  window.winView.nickname = &kit.PlainLabel(winner.GameObject(), "Nickname", UiBox::Fill(12.0f), "", Style(40.0f, Palette::kText, true));
  // No final is won yet when the window is built, so the winner's box starts hidden.
  winner.GameObject().SetActive(false);
  window.playerColor = Palette::kPrimaryButton;
  window.otherColor = Palette::kPanelInset;
  window.emptyColor = Palette::kTrack;
  auto ok = kit.Button(panel, "OkButton", UiBox::At({0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 160.0f}), ButtonStyle::Primary,
                       "continue");
  OnClick(ok, window, [](Game::Screens::ChampionshipWindow& alive) { alive.Close(); });
  window.okButton = ok.object;
  window.autoInitialize = true;
  object.SetActive(true);
  return window;
}

// --- The championship's reward chest ---

Game::Screens::ChampionshipChestWindow& AddChampionshipChestWindow(const UiKit& kit, SceneObject& root) {
  // The chest button passes its taps to the window, which holds the hints, the reward rows and the
  // collect button as objects it can switch.
  auto& object = PopupRoot(kit, root, "ChampionshipChestWindow");
  // It opens over the bracket, whose backdrop would otherwise take its taps.
  object.GetComponent<Engine::Canvas>()->sortingOrder = kPopupSortingOrder + 1;
  auto& window = object.AddComponent<Game::Screens::ChampionshipChestWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {880.0f, 1240.0f}));
  kit.Title(panel, "chest_title");
  // The chest itself is the tap target.
  auto chest = kit.Button(panel, "Chest", UiBox::At({0.5f, 1.0f}, {0.0f, -190.0f}, {380.0f, 380.0f}), ButtonStyle::Round, "",
                          UiSprite::kChest);
  chest.face->color = Palette::kPanelInset;
  chest.icon->color = Palette::kCoinGold;
  OnClick(chest, window, [](Game::Screens::ChampionshipChestWindow& alive) { alive.Tapped(); });
  auto& hint = kit.Label(panel, "TapHint", UiBox::Row(1.0f, -630.0f, 80.0f, 60.0f), "tap_to_open", Style(48.0f, Palette::kTextMuted));
  window.tapHint = &hint.GameObject();
  // Shares its row with the tap hint, so only one of the two should be active at a time. This one
  // starts hidden.
  auto& reveal = kit.Label(panel, "RevealHint", UiBox::Row(1.0f, -630.0f, 80.0f, 60.0f), "tap_for_reward",
                           Style(48.0f, Palette::kTextMuted));
  reveal.GameObject().SetActive(false);
  window.revealHint = &reveal.GameObject();
  for (int i = 0; i < kRewardRows; ++i) {
    // Rows start 740, 840 and 940 below the panel's top; at 88 tall they stand 12 apart.
    auto& row = kit.Inset(panel, "Reward" + std::to_string(i),
                          UiBox::Row(1.0f, -740.0f - 100.0f * static_cast<float>(i), 88.0f, 110.0f));
    auto& text = kit.PlainLabel(row.GameObject(), "Text", UiBox::Fill(10.0f), "", Style(46.0f, Palette::kText, true));
    // Hidden and empty at first; the window gets both the row and its text, to fill and show.
    row.GameObject().SetActive(false);
    window.rewardRows.push_back({&row.GameObject(), &text});
  }
  auto collect = kit.Button(panel, "Collect", UiBox::At({0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 160.0f}), ButtonStyle::Primary,
                            "collect", UiSprite::kCheck);
  OnClick(collect, window, [](Game::Screens::ChampionshipChestWindow& alive) {
    // The chest is told first, while the window is still up; hiding comes after it.
    alive.chest.PlayerTappedForReward();
    alive.Hide();
  });
  window.collectButton = collect.object;
  window.autoInitialize = true;
  object.SetActive(true);
  return window;
}

// --- The rate popup ---

void AddRateMeWindow(const UiKit& kit, SceneObject& root) {
  auto& object = PopupRoot(kit, root, "RateMePopUp");
  auto& window = object.AddComponent<Game::Screens::RateMeWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {880.0f, 840.0f}));
  // Clear of the close button in the corner.
  kit.Title(panel, "rate_title", 140.0f, 150.0f);
  auto& text = kit.Label(panel, "Text", UiBox::Row(1.0f, -250.0f, 140.0f, 70.0f), "rate_text", Style(48.0f));
  // Style switches wrapping off, and this sentence has to break into lines inside the panel.
  text.Settings().horizontalOverflow = Engine::HorizontalWrapMode::Wrap;
  for (int stars = 1; stars <= 5; ++stars) {
    // Star 3 sits in the middle: the offsets are -300, -150, 0, 150 and 300, so buttons 136 wide
    // stand 14 apart.
    auto star = kit.Button(panel, "Star" + std::to_string(stars),
                           UiBox::At({0.5f, 0.0f}, {(static_cast<float>(stars) - 3.0f) * 150.0f, 300.0f}, {136.0f, 136.0f}),
                           ButtonStyle::Round, "", UiSprite::kStarFull);
    star.face->color = Palette::kPanelInset;
    star.icon->color = Palette::kCoinGold;
    // The rating is captured by value, so each button keeps its own number after the loop has
    // moved on.
    OnClick(star, window, [stars](Game::Screens::RateMeWindow& alive) { alive.popup.UserClickedRate(stars); });
  }
  auto later = kit.Button(panel, "Later", UiBox::At({0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 110.0f}), ButtonStyle::Secondary,
                          "rate_later");
  OnClick(later, window, [](Game::Screens::RateMeWindow& alive) { alive.popup.BackButtonClicked(); });
  auto close = kit.Button(panel, "Close", UiBox::At({1.0f, 1.0f}, {-20.0f, -20.0f}, {110.0f, 110.0f}, {1.0f, 1.0f}),
                          ButtonStyle::Close, "");
  // Closing by the corner button takes the same path as choosing later, so the popup sees one kind
  // of refusal.
  OnClick(close, window, [](Game::Screens::RateMeWindow& alive) { alive.popup.BackButtonClicked(); });
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace

// The kit is a local that the builders borrow only while they run.
void AddTournamentWindows(Engine::SceneObject& canvasRoot) {
  const UiKit kit;
  AddLeaderBoardsWindow(kit, canvasRoot);
  auto& bracket = AddChampionshipWindow(kit, canvasRoot);
  // Over the bracket, which it opens on.
  auto& chest = AddChampionshipChestWindow(kit, canvasRoot);
  // Both windows have already been activated by their builders, so neither can count on this link
  // while it becomes active.
  bracket.chestWindow = &chest;
  chest.bracket = &bracket;
  // Created as a scene object of its own, not as a child of the canvas root passed in.
  auto& controller = Engine::SceneObject::Create("ChampionshipController").AddComponent<Game::Screens::ChampionshipController>();
  controller.bracket = &bracket;
  AddRateMeWindow(kit, canvasRoot);
}

}  // namespace Game::Content
