/*
 * Builds the instant-boost gift window as scene objects and wires them to the
 * GiveInstantBoostsWindow component on its root. The panel and halo come first; then the component
 * receives the bolt, two position markers, the amount label and the two button groups. Presses
 * reach it through an Engine::Ref that each handler checks first. The root is switched on last,
 * once every field is set.
 */
#include "game/content/gift_window.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "game/duel/hud/give_instant_boosts_window.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;

// Centre space of the 1080x1920 reference: where the boost bar's refill button stands, the end of
// the bolt's flight.
constexpr Engine::Vector2 kRefillButton{380.0f, -820.0f};
// Shared by the bolt and its start marker. The halo in the panel uses the same {0, 120}, so move
// them together.
constexpr Engine::Vector2 kBoltPosition{0.0f, 120.0f};

// Either button stands in the same place with a group of its own, which the window fades.
Engine::CanvasGroup& AddChoice(const UiKit& kit, SceneObject& panel, const std::string& name, std::string_view key,
                               Engine::Button*& button) {
  // The caller needs both parts, so the group is returned and the button comes back through the
  // reference parameter.
  auto choice = kit.Button(panel, name, UiBox::At({0.5f, 0.0f}, {0.0f, 80.0f}, {560.0f, 170.0f}), ButtonStyle::Primary, key);
  button = choice.button;
  return choice.object->AddComponent<Engine::CanvasGroup>();
}

SceneObject& AddMarker(SceneObject& parent, const std::string& name, Engine::Vector2 position) {
  auto& marker = UiKit::Node(parent, name, UiBox::Centered(position, {10.0f, 10.0f}));
  marker.SetActive(true);
  return marker;
}

}  // namespace

void AddGiftWindow(SceneObject& canvasRoot) {
  const UiKit kit;
  auto& object = kit.WindowRoot(canvasRoot, "GiveInstantBoostsWindow");
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {860.0f, 980.0f}));
  kit.Title(panel, "free_instant_boosts");
  auto& halo = kit.Inset(panel, "Halo", UiBox::Centered({0.0f, 120.0f}, {300.0f, 300.0f}), Palette::kPanelInset);
  halo.sprite = kit.Sprite(UiSprite::kButtonRound);
  halo.type = Engine::Image::Type::Simple;

  auto& window = object.AddComponent<Game::UI::GiveInstantBoostsWindow>();
  // The bolt flies out of the panel, so it sits on the window itself, above the panel.
  auto& bolt = kit.Icon(object, "Icon", UiSprite::kBolt, UiBox::Centered(kBoltPosition, {220.0f, 220.0f}), Palette::kCoinGold);
  window.icon = bolt.GameObject().GetComponent<Engine::RectTransform>();
  // The markers share the bolt's parent, so all three positions are measured in the same space.
  window.iconStartPos = AddMarker(object, "IconStartPos", kBoltPosition).GetComponent<Engine::RectTransform>();
  // Matches the refill button of the boost bar, 140 above the bottom edge: 140 - 960 = -820 from
  // the centre. Change both together.
  window.iconEndPos = AddMarker(object, "IconEndPos", kRefillButton).GetComponent<Engine::RectTransform>();
  window.amount = &kit.PlainLabel(panel, "Amount", UiBox::Centered({0.0f, -130.0f}, {400.0f, 120.0f}), "",
                                  LabelStyle::Of(96.0f, Palette::kText, true));

  Engine::Button* get = nullptr;
  Engine::Button* ok = nullptr;
  window.getCanvas = &AddChoice(kit, panel, "GetCanvas", "get_button", get);
  window.okCanvas = &AddChoice(kit, panel, "OkCanvas", "great_button", ok);
  Engine::Ref<Game::UI::GiveInstantBoostsWindow> gift(&window);
  get->onClick += [gift] {
    if (auto* alive = gift.Get()) alive->GetClicked();
  };
  ok->onClick += [gift] {
    if (auto* alive = gift.Get()) alive->Hide();
  };

  window.getDuration = 0.8f;
  // At 0.35 the 220 unit bolt measures 77 units, a little under the refill button's 90 unit icon.
  window.endScale = glm::vec3(0.35f);
  window.boostsAmount = 3;
  window.losesInRowToGetBoosts = 3;
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace Game::Content
