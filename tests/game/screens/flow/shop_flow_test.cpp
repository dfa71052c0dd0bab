// The shop as the gameplay scene builds it, on a small scene: from a shop button into the shop, a
// currency pack bought, the wallet and the saved profile showing it. The whole walk through the
// shop and the garage on the gameplay scene itself is profile_flow_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/content/shop_windows.h"
#include "game/duel/player/player_data.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/open_shop_button.h"
#include "platform/desktop/desktop_settings.h"
#include "sdk/ads/utils/connectivity_probe.h"
#include "tests/game/screens/screens_fixture.h"
#include "tests/peers/http_peer.h"
#include "tools/promo_server/promo_server_core.h"

namespace {

using namespace std::chrono_literals;

std::optional<Game::Player::PlayerData> SavedProfile() {
  return Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
}

class ShopFlowTest : public GameTesting::ScreensTest {
 protected:
  ShopFlowTest() {
    peer_.Reply("GET", "/online", TestPeers::HttpReply::Text("ok"));
    Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting),
                                           peer_.Url("/online"));
  }
  ~ShopFlowTest() override { Platform::DesktopSettings::ClearForTests(); }

  template <typename Predicate>
  bool StepUntilAnswered(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  TestPeers::HttpPeer peer_;
};

TEST_F(ShopFlowTest, TheMenusShopButtonOpensTheShopWhereAPackIsBoughtAndSaved) {
  StartRemote();
  Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  MakeLevel();
  Game::Content::AddShopItems(*shop);
  CreateShop();
  auto& canvas = Engine::SceneObject::Create("Canvas");
  Game::Content::AddShopWindows(canvas);
  auto& menuButton = Engine::SceneObject::Create("ShopButton");
  menuButton.SetActive(false);
  menuButton.AddComponent<Engine::Button>();
  menuButton.AddComponent<Game::Screens::OpenShopButton>();
  menuButton.SetActive(true);
  Step(2);

  auto* shopWindow = Game::Shop::ShopWindow::Instance();
  ASSERT_NE(shopWindow, nullptr);
  ASSERT_TRUE(shopWindow->IsHidden());
  menuButton.GetComponent<Engine::Button>()->Press();
  ASSERT_TRUE(StepUntilAnswered([&] { return !shopWindow->loadingObject->ActiveSelf(); }));
  EXPECT_FALSE(shopWindow->IsHidden());
  ASSERT_TRUE(shopWindow->content->GameObject().ActiveSelf());

  // The first pack row from the top: the catalogue's last pack, 80 gems.
  Game::Shop::ShopWindowCurrencyItem* row = nullptr;
  for (std::size_t i = 0; i < shopWindow->content->ChildCount() && !row; ++i) {
    auto& object = shopWindow->content->GetChild(i).GameObject();
    if (object.ActiveSelf()) row = object.GetComponent<Game::Shop::ShopWindowCurrencyItem>();
  }
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->CurrentPack);
  EXPECT_EQ(row->valueText->GetText(), "80");
  const int gems = player->Gems();
  row->button->Press();
  EXPECT_EQ(player->Gems(), gems + 80);
  ASSERT_TRUE(SavedProfile());
  EXPECT_EQ(SavedProfile()->gems, gems + 80);

  shopWindow->Close();
  Step(10);
  EXPECT_TRUE(shopWindow->IsHidden());
}

}  // namespace

namespace {

// The local promotional-ad server answers the probe too, so the shop can be tried on the desktop
// against it.
TEST(LocalServer, AnswersTheConnectivityProbe) {
  PromoServer::PromoServerCore server(PromoServer::Catalogue{});
  const auto reply = server.Handle({"GET", "/connectivity", ""}, "http://127.0.0.1:8787");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(server.Handle({"POST", "/connectivity", ""}, "http://127.0.0.1:8787").status, 404);
}

}  // namespace
