/*
 * A tab turns its button's click into an event, and the bar answers by closing the current page
 * and opening the clicked one. The bar connects to its tabs in Start, after which selectCarTab_
 * names the one tab whose page it has opened.
 */
#include "game/screens/cars/select_car_tabs.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "game/foundation/haptics/vibrations.h"

namespace Game::Screens {

void SelectCarTab::Awake() {
  image_ = GameObject().GetComponentInChildren<::Engine::Image>();
  button_ = GameObject().GetComponentInChildren<::Engine::Button>();
  if (auto* pressed = button_.Get()) pressed->onClick += ::Engine::Bind(this, &SelectCarTab::OnButtonClicked);
}

void SelectCarTab::OnButtonClicked() {
  Clicked.Raise(*this);
  if (auto* sounds = ::Game::Level::UiSounds::Instance()) sounds->PlayButton();
  ::Game::Level::Vibrations::PlayButton();
}

void SelectCarTab::SetImage(const std::shared_ptr<const ::Engine::Sprite>& sprite) {
  // A null sprite keeps the present image, so a bar without tab sprites still switches pages.
  if (auto* shown = image_.Get(); shown && sprite) shown->sprite = sprite;
}

void SelectCarTab::ToggleContent(bool shown) {
  if (auto* page = content.Get()) page->SetActive(shown);
}

void SelectCarTabs::Start() {
  for (auto* tab : GameObject().GetComponentsInChildren<SelectCarTab>()) {
    tabs_.emplace_back(tab);
    clicks_.push_back(tab->Clicked.Connect(::Engine::Bind(this, &SelectCarTabs::OnTabClicked)));
  }
  // The first tab found is opened on the same path as a click, but without the button sound and
  // vibration.
  if (!tabs_.empty()) OnTabClicked(*tabs_.front());
}

void SelectCarTabs::OnTabClicked(SelectCarTab& tab) {
  // Without this, a click on the current tab would switch its page off and on again.
  if (selectCarTab_.Get() == &tab) return;
  if (auto* previous = selectCarTab_.Get()) {
    previous->SetImage(notSelectedTabSprite);
    previous->ToggleContent(false);
  }
  tab.SetImage(selectedTabSprite);
  tab.ToggleContent(true);
  selectCarTab_ = &tab;
}

}  // namespace Game::Screens
