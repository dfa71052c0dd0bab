/*
 * Checks the shop window, the special offer window and the connectivity probe behind both, using
 * real exchanges with an HTTP peer. The fixture writes the texts and the probe address first; a
 * window case then calls Start, fills the shop where it needs goods, calls CreateShop and builds a
 * window by hand before showing it. Neither window offers its goods until the probe has answered,
 * so the cases step frames in real time and wait for that. After a purchase the wallet is compared
 * without waiting, while the top bar's counters are followed through the currency flight to its
 * end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_data.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/widgets/currency_animation.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/shop/special_offer_window.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/desktop_settings.h"
#include "sdk/ads/utils/connectivity_probe.h"
#include "tests/game/screens/screens_fixture.h"
#include "tests/peers/http_peer.h"

namespace {

using namespace std::chrono_literals;
using Game::Shop::BuyItem;
using Game::Shop::CarPack;
using Game::Shop::CurrencyPack;
using Game::Shop::ShopWindow;
using Game::Shop::ShopWindowBonusItem;
using Game::Shop::ShopWindowCurrencyItem;
using Game::Shop::ShopWindowOfferItem;
using Game::Shop::SpecialBonus;
using Game::Shop::SpecialOffer;
using Game::Shop::SpecialOfferWindow;
using Game::Shop::SpecialOfferWindowTile;
using Game::Shop::SpecialSkinPack;
using Tallwick::Zestplay::Utils::Connectivity;

// The amount goes into defaultValue, which is not always what the player gets: Gems(20) is shown
// and granted as 20, while Cash(5) comes out as 500.
std::shared_ptr<CurrencyPack> Pack(CurrencyPack::CurrencyType type, int amount) {
  auto pack = std::make_shared<CurrencyPack>();
  pack->type = type;
  pack->defaultValue = amount;
  return pack;
}
std::shared_ptr<CurrencyPack> Gems(int amount) { return Pack(CurrencyPack::CurrencyType::Gems, amount); }
// With the fixture's economy (engine price 100 at level 0) a cash pack of n grants n x 100, rounded to 500.
std::shared_ptr<CurrencyPack> Cash(int amount) { return Pack(CurrencyPack::CurrencyType::Cash, amount); }

// Reads the stored save instead of the live player, so a grant that changed only the wallet in
// memory would be noticed. A save that does not parse gives -1, which makes the comparison fail
// without touching an empty result.
int SavedGems() {
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  return saved ? saved->gems : -1;
}

Engine::SceneObject& Under(Engine::SceneObject& parent, const char* name) {
  auto& child = Engine::SceneObject::Create(name);
  child.Transform().SetParent(&parent.Transform(), false);
  return child;
}

// Returns the component and not its object, so a window's field can be bound in the same
// expression that creates the widget.
template <typename T>
T& AddUnder(Engine::SceneObject& parent, const char* name) {
  return Under(parent, name).AddComponent<T>();
}

// Runs the probes of a case.
class ProbeHost : public Engine::Behaviour {};

TEST(OfferCountdown, ShowsTheTimeOfTheDayLeftInTwoDigitsEach) {
  using namespace std::chrono;
  // Whole days are dropped, not added to the hours: one day and two hours reads 02 and not 26, and
  // three full days read as zero. Fractions of a second are cut, not rounded, so 999 ms still
  // shows nothing left.
  const std::pair<system_clock::duration, const char*> cases[] = {
      {days(1) + hours(2) + minutes(5) + seconds(9), "02:05:09"},
      {hours(23) + minutes(59) + seconds(59), "23:59:59"},
      {seconds(0), "00:00:00"},
      {milliseconds(999), "00:00:00"},
      {days(3), "00:00:00"},
      // An offer past its expiry, before the rotation moved on, shows nothing left.
      {-seconds(5), "00:00:00"},
  };
  for (const auto& [left, shown] : cases) EXPECT_EQ(Game::Shop::FormatOfferLeftTime(left), shown);
}

// The shop and the offer window over a level with a catalogue, a top bar, a currency flight and a
// probe page on a local peer.
class ShopWindowTest : public GameTesting::ScreensTest {
 protected:
  // Runs before the body of a case, so the texts and the probe address are in place when Start is
  // called. The expected strings are built from these texts: a bonus of 3 reads "3X Boost" because
  // instant_boost is "Boost" here.
  ShopWindowTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"instant_boost": "Boost", "skin": "Skin",
        "cash_locale_key": "Cash", "gems_locale_key": "Gems", "player": "Driver"}}})");
    // The default answer, which means online. A case that needs another one replies again for the
    // same method and path, before it shows its window.
    peer_.Reply("GET", "/probe", TestPeers::HttpReply::Text("ok"));
    Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting),
                                           peer_.Url("/probe"));
  }
  // The probe address is set through a static call and would otherwise outlive this fixture and
  // reach the tests that run after it.
  ~ShopWindowTest() override { Platform::DesktopSettings::ClearForTests(); }

  // CreateShop is left to the cases, because they first fill premiumItems with the goods they want
  // to see.
  void Start(bool withAds = false) {
    if (withAds) {
      StartAds();
    } else {
      StartRemote();
    }
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    MakeLevel();
    // One offer without items goes into each tier's list. The cases that look at tiles pass an
    // offer of their own to Show instead.
    for (auto* list : {&shop->specialOffersTier1, &shop->specialOffersTier2, &shop->specialOffersTier3}) {
      list->push_back(std::make_shared<SpecialOffer>());
    }
  }

  // Steps frames until the condition holds, giving the peer's answer time to come (a real exchange).
  template <typename Predicate>
  bool StepUntilAnswered(Predicate done) {
    // The deadline is measured in real time, as the peer answers outside the stepped frames. The
    // condition is tested before the first step, so an answer that is already there costs no
    // frame; after 10 seconds the result is false and the caller's assertion fails, where an
    // endless loop would hang the run.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  void MakeTopBarAndFlight() {
    auto& bar = Engine::SceneObject::Create("TopBar");
    topBar = &bar.AddComponent<Game::Screens::TopBarWindow>();
    // Both texts are bound before Initialize, so the bar has its counters from the start.
    topBar->cashText = &AddUnder<Engine::Text>(bar, "Cash");
    topBar->gemsText = &AddUnder<Engine::Text>(bar, "Gems");
    topBar->Initialize();
    auto& flightObject = Engine::SceneObject::Create("Currency flight");
    auto& particles = flightObject.AddComponent<Engine::ParticleSystem>();
    particles.main.playOnAwake = false;
    particles.main.loop = false;
    particles.main.startSpeed = 0.0f;
    particles.main.startLifetime = Engine::MinMaxCurve(0.5f, 1.0f);
    particles.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    // With emission, shape and start speed switched off, the system neither sends out nor moves
    // particles by itself and leaves that to the currency animation.
    particles.emission.enabled = false;
    particles.shape.enabled = false;
    particles.textureSheetAnimation.enabled = true;
    particles.textureSheetAnimation.numTilesX = 1;
    particles.textureSheetAnimation.numTilesY = 2;
    flight = &flightObject.AddComponent<UI::CurrencyAnimation>();
    Step();
  }

  // Every text a counter showed until the flight ended.
  std::vector<std::string> FlyOut(Engine::Text& counter) {
    // Keeps a text only when it differs from the last one kept. The loop ends after 60 steps of
    // 0.1 s, so 6 seconds at most, far beyond the longest particle lifetime of 1 second. If no
    // flight was started the list stays empty, which is why callers assert that it is not before
    // they look at its last entry.
    std::vector<std::string> shown;
    for (int i = 0; i < 60 && flight->IsPlaying(); ++i) {
      Step(1, 0.1);
      if (shown.empty() || shown.back() != counter.GetText()) shown.push_back(counter.GetText());
    }
    EXPECT_FALSE(flight->IsPlaying());
    return shown;
  }

  // Builds one row of each kind under the content. The rows' own button fields are not bound here
  // although the cases press them, so each row needs the child button that it gets. Must run
  // before Rows, FirstRow or ProbeAnswered, which all read shopWindow.
  ShopWindow& MakeShopWindow() {
    auto& object = Engine::SceneObject::Create("ShopWindow");
    auto& window = object.AddComponent<ShopWindow>();
    auto& content = Under(object, "Content");
    window.content = &content.Transform();
    auto& offer = Under(content, "OfferRow");
    auto& offerRow = offer.AddComponent<ShopWindowOfferItem>();
    Under(offer, "Button").AddComponent<Engine::Button>();
    offerRow.leftTimeText = &AddUnder<Engine::Text>(offer, "LeftTime");
    auto& currency = Under(content, "CurrencyRow");
    auto& currencyRow = currency.AddComponent<ShopWindowCurrencyItem>();
    Under(currency, "Button").AddComponent<Engine::Button>();
    currencyRow.valueText = &AddUnder<Engine::Text>(currency, "Value");
    currencyRow.currencyNameText = &AddUnder<Engine::Text>(currency, "Name");
    auto& bonus = Under(content, "BonusRow");
    auto& bonusRow = bonus.AddComponent<ShopWindowBonusItem>();
    Under(bonus, "Button").AddComponent<Engine::Button>();
    bonusRow.rewardName = &AddUnder<Engine::Text>(bonus, "Reward");
    // The notice and the loading sign hang beside the content and not under it, so they can be
    // visible while the content is switched off.
    window.noInternetText = &Under(object, "NoInternet");
    window.loadingObject = &Under(object, "Loading");
    window.Initialize();
    shopWindow = &window;
    return window;
  }

  // The rows on display, from the top: "offer", the currency rows' values, "bonus: " and its name.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const auto& content = *shopWindow->content;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
      auto& row = content.GetChild(i).GameObject();
      // Asks for the row's own switch and not for that of its parents, so rows can be read while
      // the content is off, as the offline case does. Rows that are switched off, such as those
      // not in use at this opening, are left out.
      if (!row.ActiveSelf()) continue;
      if (row.GetComponent<ShopWindowOfferItem>()) rows.push_back("offer");
      if (auto* pack = row.GetComponent<ShopWindowCurrencyItem>()) {
        rows.push_back(pack->valueText->GetText() + " " + pack->currencyNameText->GetText());
      }
      if (auto* bonus = row.GetComponent<ShopWindowBonusItem>()) rows.push_back("bonus: " + bonus->rewardName->GetText());
    }
    return rows;
  }

  // Finds the topmost active row of the wanted kind. With Cash(10) and Gems(25) in the shop that
  // is the gem row, because packs are shown in reverse. Without a match it throws, which ends the
  // case as failed.
  template <typename Row>
  Row& FirstRow() const {
    const auto& content = *shopWindow->content;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
      auto& object = content.GetChild(i).GameObject();
      if (auto* row = object.GetComponent<Row>(); row && object.ActiveSelf()) return *row;
    }
    throw std::runtime_error("no such row");
  }

  // The loading sign goes away with the answer, whichever it is, so this tells that the probe is
  // over and not that it succeeded.
  bool ProbeAnswered() const { return !shopWindow->loadingObject->ActiveSelf(); }

  // The cases that pass their own offer ask for as many tiles as that offer has items. All fields
  // are bound before Initialize, as in MakeShopWindow.
  SpecialOfferWindow& MakeOfferWindow(int tileCount) {
    auto& object = Engine::SceneObject::Create("SpecialOffer");
    auto& window = object.AddComponent<SpecialOfferWindow>();
    for (int i = 0; i < tileCount; ++i) {
      auto& tileObject = Under(object, "Tile");
      auto& tile = tileObject.AddComponent<SpecialOfferWindowTile>();
      tile.image = &AddUnder<Engine::Image>(tileObject, "Image");
      tile.text = &AddUnder<Engine::Text>(tileObject, "Text");
      window.tiles.emplace_back(&tile);
    }
    window.footer = &Under(object, "Footer");
    Under(*window.footer, "Take").AddComponent<Engine::Button>();
    window.loadingObject = &Under(object, "Loading");
    window.noInternetText = &Under(object, "NoInternet");
    window.timeLeftText = &AddUnder<Engine::Text>(object, "TimeLeft");
    window.Initialize();
    offerWindow = &window;
    return window;
  }

  std::shared_ptr<CarPack> CarPackOf(std::vector<int> tiers, std::shared_ptr<BuyItem> fallback = nullptr) {
    auto pack = std::make_shared<CarPack>();
    // Car and skin packs share one counter, so no two packs of a case have the same name: the
    // offer with four tiles gets car_pack_1, skin_pack_2, skin_pack_3 and car_pack_4.
    pack->name = "car_pack_" + std::to_string(++packs_);
    pack->carTiers = std::move(tiers);
    pack->fallbackItem = std::move(fallback);
    return pack;
  }
  std::shared_ptr<SpecialSkinPack> SkinPack(std::shared_ptr<BuyItem> fallback = nullptr) {
    auto pack = std::make_shared<SpecialSkinPack>();
    pack->name = "skin_pack_" + std::to_string(++packs_);
    pack->fallbackItem = std::move(fallback);
    return pack;
  }
  std::shared_ptr<SpecialOffer> Offer(std::vector<std::shared_ptr<BuyItem>> items) {
    auto offer = std::make_shared<SpecialOffer>();
    offer->items = std::move(items);
    return offer;
  }

  // Has one entry for each tile, in order; a tile that shows only a picture, like that of a car,
  // gives an empty string.
  std::vector<std::string> TileTexts() const {
    std::vector<std::string> texts;
    for (const auto& tile : offerWindow->tiles) texts.push_back(tile->text->GetText());
    return texts;
  }

  // Waits for the footer because it appears only after an online answer. A failed assertion here
  // leaves this helper and not the calling case, whose own checks then run on an offer that was
  // not taken.
  void TakeOffer() {
    ASSERT_TRUE(StepUntilAnswered([this] { return offerWindow->footer->ActiveSelf(); }));
    offerWindow->footer->GetComponentInChildren<Engine::Button>()->Press();
  }

  TestPeers::HttpPeer peer_;
  int packs_ = 0;
  // Null until the matching Make function has run. They only point at the components and do not
  // own them.
  ShopWindow* shopWindow = nullptr;
  SpecialOfferWindow* offerWindow = nullptr;
  Game::Screens::TopBarWindow* topBar = nullptr;
  UI::CurrencyAnimation* flight = nullptr;
};

TEST_F(ShopWindowTest, RowsShowTheOfferThenThePacksInReverseThenTheBonuses) {
  Start();
  auto bonus = std::make_shared<SpecialBonus>();
  bonus->_amount = 3;
  // Read backwards, the packs give 30 x 100 = 3000 cash, 20 gems and 10 x 100 = 1000 cash. The
  // bonus is last in the list and still last on display, so the reversal covers the packs alone.
  shop->premiumItems = {Cash(10), Gems(20), Cash(30), bonus};
  CreateShop();
  Game::Player::BoostRefils::Instance().SetCanUse(true);
  auto& window = MakeShopWindow();
  window.Show(false);
  EXPECT_TRUE(window.loadingObject->ActiveSelf());
  EXPECT_FALSE(window.content->GameObject().ActiveSelf());
  ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
  EXPECT_TRUE(window.content->GameObject().ActiveSelf());
  EXPECT_FALSE(window.noInternetText->ActiveSelf());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"offer", "3000 Cash", "20 Gems", "1000 Cash", "bonus: 3X Boost"}));
  EXPECT_EQ(window.currentOfferItem->CurrentOffer, shop->GetCurrentOffer());

  // Opened again: the rows are built anew, not added to. Without refills the bonus row is left out,
  // and with every car owned, the offer row.
  window.Hide(false);
  Game::Player::BoostRefils::Instance().SetCanUse(false);
  for (const char* car : kCars) player->AddCar(car);
  window.Show(false);
  ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3000 Cash", "20 Gems", "1000 Cash"}));
  // The second opening has to clear the reference as well, or it would still name the offer row of
  // the first one.
  EXPECT_FALSE(window.currentOfferItem);
}

// The probe page decides; an error status, a dropped connection and a page that never answers in
// time all count as offline, and the rows are still built behind the notice.
TEST_F(ShopWindowTest, OfflineTheShopShowsItsNoticeInsteadOfTheRows) {
  Start();
  shop->premiumItems = {Gems(5)};
  CreateShop();
  auto& window = MakeShopWindow();
  // Both replies go through the same window, so Close must also leave it fit to be shown again.
  for (auto reply : {TestPeers::HttpReply::Status(503), TestPeers::HttpReply::Dropped()}) {
    peer_.Reply("GET", "/probe", reply);
    window.Show(false);
    ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
    EXPECT_FALSE(window.content->GameObject().ActiveSelf());
    EXPECT_TRUE(window.noInternetText->ActiveSelf());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"offer", "5 Gems"}));
    window.Close();
    EXPECT_TRUE(window.IsHidden());
  }
}

TEST_F(ShopWindowTest, TheProbeAcceptsOnlyATimelyAnswerFromAnAllowedAddress) {
  Start();
  auto& host = Engine::SceneObject::Create("Host").AddComponent<ProbeHost>();
  // Runs one probe to its end. The answer stays empty until the callback writes it, and the wait
  // keeps this local alive until then.
  const auto probe = [&](std::chrono::milliseconds timeout = Tallwick::Zestplay::Utils::kConnectivityProbeTimeout) {
    std::optional<Connectivity> answer;
    host.StartRoutine(Tallwick::Zestplay::Utils::ProbeConnectivity([&](Connectivity c) { answer = c; }, timeout));
    EXPECT_TRUE(StepUntilAnswered([&] { return answer.has_value(); }));
    return answer.value_or(Connectivity::NoProbe);
  };
  EXPECT_EQ(probe(), Connectivity::Online);
  peer_.Reply("GET", "/probe", TestPeers::HttpReply::Status(404));
  EXPECT_EQ(probe(), Connectivity::Offline);
  auto hung = TestPeers::HttpReply::Text("late");
  // The peer holds its answer for 60 seconds while the probe gets 300 ms. Since the wait gives up
  // after 10 seconds, the case passes only if the probe ends by its own limit.
  hung.delay = 60s;
  peer_.Reply("GET", "/probe", hung);
  EXPECT_EQ(probe(300ms), Connectivity::Offline);
  // Plain http only to this machine; with no acceptable address the callers decide alone.
  Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting),
                                         "http://probe.example/");
  EXPECT_EQ(probe(), Connectivity::NoProbe);
  Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting), "");
  EXPECT_EQ(probe(), Connectivity::NoProbe);
  // The shop treats a missing probe as online, so it stays usable where none is set.
  std::optional<bool> shopConnected;
  host.StartRoutine(ShopWindow::CheckInternetConnection([&](bool connected) { shopConnected = connected; }));
  // No frame is stepped in between, so the callback has to come within the StartRoutine call
  // itself.
  EXPECT_EQ(shopConnected, true);

  // A probe stopped before its answer never calls back.
  Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting),
                                         peer_.Url("/probe"));
  bool called = false;
  auto handle = host.StartRoutine(Tallwick::Zestplay::Utils::ProbeConnectivity([&](Connectivity) { called = true; }));
  host.StopRoutine(handle);
  peer_.Reply("GET", "/probe", TestPeers::HttpReply::Text("ok"));
  // Twenty frames with at least 40 ms of sleep in all give a callback the time to show up if the
  // stopped routine still had one to make.
  for (int i = 0; i < 20; ++i) {
    Step();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(called);
}

// The gem row on top is a clone of the cash row, the pool's template: its press grants its own pack
// and nothing of the template's.
TEST_F(ShopWindowTest, TakingAPackGrantsItAtOnceAndCountsTheTopBarUpToTheWallet) {
  Start();
  shop->premiumItems = {Cash(10), Gems(25)};
  CreateShop();
  MakeTopBarAndFlight();
  // Particle lifetimes are drawn between 0.5 and 1 second; a fixed seed makes the flight the same
  // in each run.
  Engine::Random::InitState(3);
  auto& window = MakeShopWindow();
  window.Show(false);
  ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
  const int before = player->Gems();
  const int cash = player->Cash();
  FirstRow<ShopWindowCurrencyItem>().button->Press();
  // Checked before another frame is stepped: wallet and save must both hold the gems when the
  // press returns, however long the flight takes.
  EXPECT_EQ(player->Gems(), before + 25);
  EXPECT_EQ(SavedGems(), before + 25);
  EXPECT_EQ(player->Cash(), cash) << "the template row's pack stays in the shop";
  const auto shown = FlyOut(*topBar->gemsText);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), std::to_string(before + 25) + "<sprite=1>");
}

TEST_F(ShopWindowTest, ABonusIsGrantedOnlyForAWatchedVideo) {
  // Has to be written before Start, which brings up the ads that follow these rules.
  WriteRules(R"({"videoAdsConfigs": [{"placement": "Boost", "type": "InstantBoost"}]})");
  Start(true);
  auto bonus = std::make_shared<SpecialBonus>();
  bonus->_amount = 2;
  shop->premiumItems = {bonus};
  CreateShop();
  auto& refills = Game::Player::BoostRefils::Instance();
  refills.SetCanUse(true);
  const int before = refills.Amount();
  clock_.Advance(5s);
  auto& window = MakeShopWindow();
  window.Show(false);
  ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
  FirstRow<ShopWindowBonusItem>().button->Press();
  Step(2);
  // The video is on screen at this point and nothing may be granted yet. Only after it is closed
  // and the result has had 1.5 seconds to arrive do the refills rise by the bonus's amount of 2.
  EXPECT_EQ(refills.Amount(), before);
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_EQ(refills.Amount(), before + 2);
  // A second request within the rules' guard fails at once and grants nothing.
  FirstRow<ShopWindowBonusItem>().button->Press();
  StepSeconds(1.0);
  EXPECT_EQ(refills.Amount(), before + 2);
}

TEST_F(ShopWindowTest, TheOfferRowOpensTheOfferWindowOverTheShop) {
  Start();
  CreateShop();
  auto& window = MakeShopWindow();
  auto& offer = MakeOfferWindow(1);
  window.Show(false);
  ASSERT_TRUE(StepUntilAnswered([this] { return ProbeAnswered(); }));
  Step(10);
  // Both sides use the same formatter, so this checks that the row follows the shop's remaining
  // time; the format itself is covered by OfferCountdown.
  EXPECT_EQ(window.currentOfferItem->leftTimeText->GetText(), Game::Shop::FormatOfferLeftTime(shop->OfferRefreshLeftTime()));
  window.currentOfferItem->button->Press();
  // The case never hands the offer window to the shop window, which has to find it by itself and
  // pass it the current offer.
  EXPECT_EQ(offer.currentOffer, shop->GetCurrentOffer());
  EXPECT_TRUE(window.IsHidden());
  EXPECT_FALSE(offer.IsHidden());
  offer.Close();
  Step(10);
  EXPECT_FALSE(window.IsHidden()) << "the shop comes back when the offer window closes";
}

// Tiles show what is granted: a car pack with no car left and a second special skin show their
// fallbacks; taking the offer grants the tiles in order, a skin after a car without switching away.
TEST_F(ShopWindowTest, TilesShowAndGrantWhatTheOfferReallyGives) {
  Start();
  CreateShop();
  MakeTopBarAndFlight();
  auto& window = MakeOfferWindow(4);
  const int gemsBefore = player->Gems();
  // Tier 1 is Hauler and Buggy, neither owned; tier 0 is Digger (owned) and Racer.
  player->AddCar("Racer");
  window.Show(Offer({CarPackOf({1}), SkinPack(Gems(7)), SkinPack(Gems(9)), CarPackOf({0}, Gems(11))}), nullptr);
  EXPECT_EQ(TileTexts(), (std::vector<std::string>{"", "Skin", "9", "11"}));
  // Tier 1 has two free cars, so the case asks the tile which one was picked. Both the car and the
  // skin's car are read before the offer is taken, while the packs still have them to give.
  const auto car = std::dynamic_pointer_cast<CarPack>(window.tiles[0]->currentItem)->CurrentCar();
  ASSERT_FALSE(car.empty());
  const auto skinCar = std::dynamic_pointer_cast<SpecialSkinPack>(window.tiles[1]->currentItem)->CurrentCarWithoutSkin();
  ASSERT_TRUE(skinCar);
  // Only fallbacks in use count: 9 from the second skin and 11 from the car pack with no car left
  // make 20. The 7 of the first skin pack stay out, because its skin can be granted.
  EXPECT_EQ(window.GrantedCurrency().gems, 20);
  EXPECT_TRUE(window.footer->ActiveSelf() == false) << "the offer cannot be taken before the probe answers";

  TakeOffer();
  EXPECT_TRUE(player->IsCarOwned(car));
  EXPECT_TRUE(player->IsSpecialSkinUnlocked(skinCar->uniqueName));
  EXPECT_EQ(player->Gems(), gemsBefore + 20);
  // The car pack's car drives; the skin came without a switch of its own.
  ASSERT_EQ(screens->carChanges.size(), 1u);
  EXPECT_EQ(screens->carChanges[0].car, car);
  EXPECT_TRUE(window.IsHidden());
  const auto shown = FlyOut(*topBar->gemsText);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), std::to_string(gemsBefore + 20) + "<sprite=1>") << "the flight ends on the fallbacks' gems too";
}

TEST_F(ShopWindowTest, ASkinBeforeACarSwitchesToTheSkinsCarThenTheCarPacksCar) {
  Start();
  CreateShop();
  auto& window = MakeOfferWindow(2);
  // The reverse order of the case above. Granting tile 0 switches to the skin's car and puts the
  // skin on, then tile 1 switches to its own car: two car changes and one skin change, where the
  // car first gave a single change.
  window.Show(Offer({SkinPack(), CarPackOf({1})}), nullptr);
  const auto skinCar = std::dynamic_pointer_cast<SpecialSkinPack>(window.tiles[0]->currentItem)->CurrentCarWithoutSkin();
  const auto car = std::dynamic_pointer_cast<CarPack>(window.tiles[1]->currentItem)->CurrentCar();
  ASSERT_TRUE(skinCar);
  TakeOffer();
  ASSERT_EQ(screens->carChanges.size(), 2u);
  EXPECT_EQ(screens->carChanges[0].car, skinCar->uniqueName);
  EXPECT_EQ(screens->carChanges[1].car, car);
  ASSERT_EQ(screens->skinChanges.size(), 1u);
  EXPECT_EQ(screens->skinChanges[0], screens->specialSkin);
}

TEST_F(ShopWindowTest, CashAndGemsCountUpTogetherAndEndOnTheWallet) {
  Start();
  CreateShop();
  MakeTopBarAndFlight();
  auto& window = MakeOfferWindow(2);
  const int cashBefore = player->Cash();
  const int gemsBefore = player->Gems();
  window.Show(Offer({Cash(5), Gems(20)}), nullptr);
  EXPECT_EQ(TileTexts(), (std::vector<std::string>{"500", "20"}));
  TakeOffer();
  EXPECT_EQ(player->Cash(), cashBefore + 500);
  EXPECT_EQ(player->Gems(), gemsBefore + 20);
  std::vector<std::pair<std::string, std::string>> shown;
  // FlyOut follows one counter only; here both must be read in the same frame to be comparable.
  for (int i = 0; i < 60 && flight->IsPlaying(); ++i) {
    Step(1, 0.1);
    shown.emplace_back(topBar->cashText->GetText(), topBar->gemsText->GetText());
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, std::to_string(cashBefore + 500) + "<sprite=0>");
  EXPECT_EQ(shown.back().second, std::to_string(gemsBefore + 20) + "<sprite=1>");
  // Both counters move in step: the same share of each total, within the gems' whole steps.
  for (const auto& [cash, gems] : shown) {
    // Reading the number stops at the sprite markup behind it. One gem of 20 is a share of 0.05,
    // so the limit of 0.06 allows the gems to be one whole step behind: 270 cash is 0.54 and 10
    // gems are 0.50, which passes.
    const double cashShare = (std::stoi(cash) - cashBefore) / 500.0;
    const double gemsShare = (std::stoi(gems) - gemsBefore) / 20.0;
    EXPECT_NEAR(cashShare, gemsShare, 0.06) << cash << " " << gems;
  }
}

TEST_F(ShopWindowTest, OfflineTheOfferCannotBeTaken) {
  Start();
  CreateShop();
  peer_.Reply("GET", "/probe", TestPeers::HttpReply::Status(500));
  auto& window = MakeOfferWindow(1);
  const int gems = player->Gems();
  window.Show(Offer({Gems(20)}), nullptr);
  // TakeOffer would wait in vain for a footer that stays off when offline, so the end of the probe
  // is read from the loading sign.
  ASSERT_TRUE(StepUntilAnswered([&] { return !window.loadingObject->ActiveSelf(); }));
  EXPECT_FALSE(window.footer->ActiveSelf());
  EXPECT_TRUE(window.noInternetText->ActiveSelf());
  EXPECT_EQ(player->Gems(), gems);
  window.Close();
  EXPECT_TRUE(window.IsHidden());
}

}  // namespace
