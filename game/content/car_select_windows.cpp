#include "game/content/car_select_windows.h"

#include <memory>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/content/car_preview_studio.h"
#include "game/content/garage_windows.h"
#include "game/content/ui_kit.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/cars/new_car_skin_red_dot.h"
#include "game/screens/cars/select_car_skin_item.h"
#include "game/screens/cars/select_car_skins_list.h"
#include "game/screens/cars/select_car_tabs.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/cars/select_car_window_item.h"
#include "game/screens/common/screen_services.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Game::Screens::SelectCarSkinItem;
using Game::Screens::SelectCarWindow;
using Game::Screens::SelectCarWindowItem;

constexpr float kCarRowHeight = 146.0f;
constexpr float kListWidth = 980.0f;
// Short enough for a whole skin, preview and button, to show in the list's band.
constexpr Vector2 kSkinCell{480.0f, 280.0f};
constexpr std::string_view kPreviewPath = "Content/Preview";

// A control inside a pooled entry acts on its own entry: a cloned entry starts with its template's
// listeners, so the control subscribes again, for itself, when its entry is created.
class EntryControl : public Engine::Behaviour {
 public:
  void (SelectCarWindowItem::*action)() = nullptr;

 protected:
  void Awake() override {
    auto* button = GetComponent<Engine::Button>();
    auto* item = GameObject().GetComponentInParent<SelectCarWindowItem>(true);
    if (!button || !item || !action) return;
    button->onClick.Clear();
    Engine::Ref<SelectCarWindowItem> entry = item;
    auto act = action;
    button->onClick += [entry, act] {
      if (auto* alive = entry.Get()) (alive->*act)();
    };
  }
};

// A label whose text the screen's logic writes, currency sprites included.
Engine::Text& CodeLabel(const UiKit& kit, SceneObject& parent, const std::string& name, const UiBox& box,
                        const LabelStyle& style, const std::shared_ptr<const Engine::TextSpriteAsset>& sprites) {
  auto& text = kit.PlainLabel(parent, name, box, "", style);
  text.Settings().richText = true;
  text.spriteAsset = sprites;
  return text;
}

std::shared_ptr<Game::Car::CarLoadSetting> PlayerCar() {
  auto* level = Game::Level::IDuelLevel::Instance();
  auto* player = level ? level->Player() : nullptr;
  auto* shop = level ? level->Shop() : nullptr;
  return player && shop ? shop->FindCar(player->carName()) : nullptr;
}

// One car of the list: its picture at the left, its state in the middle, the video offer at the
// right. The whole row is the entry's button.
void AddCarEntry(const UiKit& kit, SceneObject& parent, Engine::Ref<CarPreviewStudio> studio) {
  auto& background = kit.Inset(parent, "CarItem", UiBox::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kListWidth, kCarRowHeight}, {0.5f, 1.0f}));
  background.sprite = kit.Sprite(UiSprite::kButton);
  background.type = Engine::Image::Type::Sliced;
  // The row is its button: it is pressed, and dragged to scroll the list, through its face.
  background.raycastTarget = true;
  auto& object = background.GameObject();
  object.SetActive(false);
  auto& item = object.AddComponent<SelectCarWindowItem>();
  item.backgroundImage = &background;
  item.ownedBgSprite = item.lockedBgSprite = item.selectedBgSprite = kit.Sprite(UiSprite::kButton);
  item.button = &object.AddComponent<Engine::Button>();
  item.ownedTextColor = Palette::kPrimaryButton;
  item.lockedTextColor = Palette::kTextMuted;
  item.selectedTextColor = Palette::kTitle;
  // Only a little smaller: the pictures stay easy to tell apart.
  item.notFocusedScale = glm::vec3(0.94f);

  auto& content = UiKit::Node(object, "Content", UiBox::Fill());
  item.content = &content.Transform();
  auto& pictureObject = UiKit::Node(content, "Picture", UiBox::At({0.0f, 0.5f}, {12.0f, 0.0f}, {224.0f, 140.0f}, {0.0f, 0.5f}));
  auto& picture = pictureObject.AddComponent<Engine::RawImage>();
  picture.raycastTarget = false;
  item.carImage = &picture;
  item.showCarPicture = [studio](Engine::Graphic& shown, const Game::Car::CarLoadSetting& car) {
    auto* raw = dynamic_cast<Engine::RawImage*>(&shown);
    if (auto* pictures = studio.Get(); raw && pictures) raw->renderTexture = pictures->Picture(car, nullptr);
  };
  item.text = &kit.PlainLabel(content, "Label", UiBox::At({0.0f, 0.5f}, {450.0f, 0.0f}, {380.0f, 90.0f}, {0.5f, 0.5f}), "",
                              LabelStyle::Of(52.0f, Palette::kText, true));
  item.text->Settings().alignment = Engine::TextAnchor::MiddleLeft;

  auto tryButton = kit.Button(content, "Try", UiBox::At({1.0f, 0.5f}, {-14.0f, 0.0f}, {300.0f, 112.0f}, {1.0f, 0.5f}),
                              ButtonStyle::Secondary, "try_car", UiSprite::kVideo);
  tryButton.object->AddComponent<EntryControl>().action = &SelectCarWindowItem::Try;
  item.tryButton = tryButton.button;
}

// One skin: the player's car in it, its colours or texture, and its one button.
void AddSkinEntry(const UiKit& kit, SceneObject& parent, Engine::Ref<CarPreviewStudio> studio,
                  const std::shared_ptr<const Engine::TextSpriteAsset>& sprites) {
  auto& object = UiKit::Node(parent, "SkinItem", UiBox::Centered({0.0f, 0.0f}, kSkinCell));
  object.SetActive(false);
  auto& item = object.AddComponent<SelectCarSkinItem>();
  item.bgCanvasGroup = &object.AddComponent<Engine::CanvasGroup>();
  auto& content = UiKit::Node(object, "Content", UiBox::Fill());
  item.content = &content.Transform();
  kit.Inset(content, "Background", UiBox::Fill());
  auto& selected = kit.Inset(content, "SelectedBg", UiBox::Fill(), Palette::kTitle);
  selected.sprite = kit.Sprite(UiSprite::kPanelOutline);
  selected.type = Engine::Image::Type::Sliced;
  item.selectedBg = &selected.GameObject();

  auto& preview = UiKit::Node(content, "Preview", UiBox::At({0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 170.0f}, {0.5f, 1.0f}));
  preview.AddComponent<Engine::RawImage>().raycastTarget = false;
  item.showPreview = [studio](SelectCarSkinItem& shown, const Game::Car::CarObject*) {
    auto* pictures = studio.Get();
    auto* at = shown.Transform().Find(kPreviewPath);
    auto* raw = at ? at->GameObject().GetComponent<Engine::RawImage>() : nullptr;
    const auto car = PlayerCar();
    if (pictures && raw && car) raw->renderTexture = pictures->Picture(*car, shown.Skin());
  };

  // The swatches and the texture sit in the preview's top corner; the car's icon marks its own looks.
  const UiBox corner = UiBox::At({0.0f, 1.0f}, {24.0f, -24.0f}, {120.0f, 56.0f}, {0.0f, 1.0f});
  auto& colours = UiKit::Node(content, "ColorBg", corner);
  item.colorSkinBg = &colours;
  item.firstColor = &kit.Icon(colours, "First", UiSprite::kButtonRound, UiBox::At({0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f}, {0.0f, 0.5f}));
  item.secondColor = &kit.Icon(colours, "Second", UiSprite::kButtonRound, UiBox::At({0.0f, 0.5f}, {62.0f, 0.0f}, {56.0f, 56.0f}, {0.0f, 0.5f}));
  auto& textures = UiKit::Node(content, "TextureBg", corner);
  item.textureSkinBg = &textures;
  auto& texture = UiKit::Node(textures, "Texture", UiBox::At({0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f}, {0.0f, 0.5f}));
  item.textureImage = &texture.AddComponent<Engine::RawImage>();
  auto& own = UiKit::Node(content, "CarBg", corner);
  item.defaultSpecialSkinBg = &own;
  item.carIcon = &kit.Icon(own, "Icon", UiSprite::kCar, UiBox::At({0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 56.0f}, {0.0f, 0.5f}));
  item.showCarPicture = [](Engine::Image& icon, const Game::Car::CarObject*, const Game::Car::CarSkin& skin) {
    icon.color = skin.type == Game::Car::CarSkin::Type::Special ? Palette::kTitle : Palette::kText;
  };

  // The button's face is a child of its own, so that the selected skin hides the face and keeps
  // the label.
  auto& buttonObject = UiKit::Node(content, "Button", UiBox::At({0.5f, 0.0f}, {0.0f, 10.0f}, {440.0f, 90.0f}, {0.5f, 0.0f}));
  auto& face = kit.Inset(buttonObject, "Face", UiBox::Fill(), Palette::kSecondaryButton);
  face.sprite = kit.Sprite(UiSprite::kButton);
  face.type = Engine::Image::Type::Sliced;
  face.raycastTarget = true;
  auto& pressed = buttonObject.AddComponent<Engine::Button>();
  pressed.targetGraphic = &face;
  item.ButtonImage = &face.GameObject();
  auto& normal = UiKit::Node(buttonObject, "Normal", UiBox::Fill(8.0f));
  item.normalButtonText = &normal;
  item.buttonText = &CodeLabel(kit, normal, "Label", UiBox::Fill(), LabelStyle::Of(44.0f, Palette::kTextOnButton, true), sprites);
  item.normalButtonColor = Palette::kTextOnButton;
  // A warm red that still reads on the button's blue.
  item.notEnoughMoneyColor = {1.0f, 0.62f, 0.55f, 1.0f};
  auto& video = UiKit::Node(buttonObject, "Video", UiBox::Fill(8.0f));
  item.adButtonText = &video;
  kit.Icon(video, "Icon", UiSprite::kVideo, UiBox::Centered({-90.0f, 0.0f}, {64.0f, 64.0f}));
  kit.Label(video, "Label", UiBox::Centered({40.0f, 0.0f}, {220.0f, 72.0f}), "video_free",
            LabelStyle::Of(44.0f, Palette::kTextOnButton, true));
  video.SetActive(false);
}

// A page shows the part of its list that fits and scrolls the rest into view with a drag: a list
// longer than its band would otherwise run over the bands below it and off the screen.
void ScrollsUpAndDown(SceneObject& page, SceneObject& list) {
  page.AddComponent<Engine::RectMask2D>();
  auto& scroll = page.AddComponent<Engine::ScrollRect>();
  scroll.viewport = page.GetComponent<Engine::RectTransform>();
  scroll.content = list.GetComponent<Engine::RectTransform>();
  scroll.horizontal = false;
  scroll.movementType = Engine::ScrollRect::MovementType::Clamped;
}

// A page of the list's band, on a backdrop that takes the drags between the rows.
SceneObject& ListPage(const UiKit& kit, SceneObject& root, const std::string& name) {
  using namespace GarageBands;
  auto& page = kit.Inset(root, name, UiBox::At({0.5f, 0.0f}, {0.0f, kListBottom}, {kWidth, kListHeight}, {0.5f, 0.0f}),
                         Palette::kPanel);
  page.raycastTarget = true;
  return page.GameObject();
}

// A tab of the bar: current, it is filled; otherwise outlined. Opening either list counts as the
// player having seen the new cars and skins.
Game::Screens::SelectCarTab& AddTab(const UiKit& kit, SceneObject& bar, const std::string& name, std::string_view key,
                                    float anchorX, SceneObject& page, Engine::Ref<SelectCarWindow> window) {
  auto tab = kit.Button(bar, name, UiBox::At({anchorX, 0.5f}, {0.0f, 0.0f}, {440.0f, 104.0f}, {0.5f, 0.5f}),
                        ButtonStyle::Secondary, key);
  tab.button->onClick += [window] {
    if (auto* shown = window.Get()) shown->OpenCarsAndSkins();
  };
  auto& component = tab.object->AddComponent<Game::Screens::SelectCarTab>();
  component.content = &page;
  return component;
}

}  // namespace

void AddCarSelectWindows(SceneObject& canvasRoot) {
  auto& studioObject = SceneObject::Create("CarPreviewStudio");
  Engine::Ref<CarPreviewStudio> studio = &studioObject.AddComponent<CarPreviewStudio>();
  const UiKit kit;
  const auto sprites = kit.CurrencySprites();

  using namespace GarageBands;
  // Not dimmed: the garage room shows through the gap between the header and the stats.
  auto& root = kit.WindowRoot(canvasRoot, "SelectCarWindow", false);
  // Clear, and hit all the same: a press in the gap stays on this screen.
  auto& blocker = root.AddComponent<Engine::Image>();
  blocker.color = {0.0f, 0.0f, 0.0f, 0.0f};
  blocker.raycastTarget = true;
  auto& window = root.AddComponent<SelectCarWindow>();
  Engine::Ref<SelectCarWindow> windowRef = &window;
  auto& panel = kit.Panel(root, "Panel", UiBox::At({0.5f, 1.0f}, {0.0f, -kHeaderTop}, {kWidth, kHeaderHeight}, {0.5f, 1.0f}));
  kit.Title(panel, "garage_title", 110.0f, 130.0f);

  auto close = kit.Button(panel, "Close", UiBox::At({0.0f, 1.0f}, {20.0f, -20.0f}, {110.0f, 110.0f}, {0.0f, 1.0f}),
                          ButtonStyle::Close, "", UiSprite::kClose);
  close.button->onClick += [windowRef] {
    if (auto* shown = windowRef.Get()) shown->Close();
  };
  // The garage level and its upgrade share the header's second row. A text is laid out around its
  // box's centre whatever the pivot, so the label keeps a centred one.
  window.garadgeLevel = &CodeLabel(kit, panel, "GarageLevel", UiBox::At({0.0f, 0.0f}, {320.0f, 65.0f}, {560.0f, 100.0f}, {0.5f, 0.5f}),
                                   LabelStyle::Of(48.0f, Palette::kTextMuted), sprites);
  window.garadgeLevel->Settings().alignment = Engine::TextAnchor::MiddleLeft;
  auto upgrade = kit.Button(panel, "Upgrade", UiBox::At({1.0f, 0.0f}, {-30.0f, 15.0f}, {340.0f, 100.0f}, {1.0f, 0.0f}),
                            ButtonStyle::Secondary, "");
  window.upgradeText = &CodeLabel(kit, *upgrade.object, "Label", UiBox::Fill(10.0f),
                                  LabelStyle::Of(42.0f, Palette::kTextOnButton, true), sprites);
  upgrade.button->onClick += [windowRef] {
    if (auto* shown = windowRef.Get()) shown->UpgradeGaradge();
  };

  auto& carsPage = ListPage(kit, root, "CarsPage");
  auto& items = UiKit::Node(carsPage, "Items", UiBox::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kListWidth, 100.0f}, {0.5f, 1.0f}));
  ScrollsUpAndDown(carsPage, items);
  window.itemsParent = items.GetComponent<Engine::RectTransform>();
  window.startPos = {0.0f, 0.0f};
  AddCarEntry(kit, items, studio);

  auto& skinsPage = ListPage(kit, root, "SkinsPage");
  auto& skins = skinsPage.AddComponent<Game::Screens::SelectCarSkinsList>();
  auto& grid = kit.Grid(skinsPage, "Content", UiBox::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kListWidth, 100.0f}, {0.5f, 1.0f}), 2,
                        kSkinCell, {20.0f, 20.0f});
  grid.AddComponent<Engine::ContentSizeFitter>().verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
  ScrollsUpAndDown(skinsPage, grid);
  skins.content = &grid.Transform();
  AddSkinEntry(kit, grid, studio, sprites);

  auto& bar = UiKit::Node(root, "Tabs", UiBox::At({0.5f, 0.0f}, {0.0f, kTabsBottom}, {kWidth, kTabsHeight}, {0.5f, 0.0f}));
  auto& tabs = bar.AddComponent<Game::Screens::SelectCarTabs>();
  tabs.selectedTabSprite = kit.Sprite(UiSprite::kButton);
  tabs.notSelectedTabSprite = kit.Sprite(UiSprite::kPanelOutline);
  AddTab(kit, bar, "CarsTab", "cars_tab", 0.25f, carsPage, windowRef);
  auto& skinsTab = AddTab(kit, bar, "SkinsTab", "skins_tab", 0.75f, skinsPage, windowRef);
  auto& dot = skinsTab.GameObject().AddComponent<Game::Screens::NewCarSkinRedDot>();
  dot.RedDot = &kit.Icon(skinsTab.GameObject(), "RedDot", UiSprite::kButtonRound,
                         UiBox::At({1.0f, 1.0f}, {-6.0f, -6.0f}, {44.0f, 44.0f}, {0.5f, 0.5f}), Palette::kWarning);

  window.autoInitialize = true;
  root.SetActive(true);
}

}  // namespace Game::Content
