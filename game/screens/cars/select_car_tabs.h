#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine

namespace Game::Screens {

// One tab of the garage screen: its button makes it current, which shows its page.
class SelectCarTab : public ::Engine::Behaviour {
 public:
  // Scene values.
  ::Engine::Ref<::Engine::SceneObject> content;

  ::Engine::Event<SelectCarTab&> Clicked;

  ::Engine::Image* image() const { return image_.Get(); }
  ::Engine::Button* button() const { return button_.Get(); }

  void OnButtonClicked();
  void SetImage(const std::shared_ptr<const ::Engine::Sprite>& sprite);
  void ToggleContent(bool shown);

 protected:
  void Awake() override;

 private:
  ::Engine::Ref<::Engine::Image> image_;
  ::Engine::Ref<::Engine::Button> button_;
};

// The garage screen's tab bar; the selection lasts for the life of the scene.
class SelectCarTabs : public ::Engine::Behaviour {
 public:
  // Scene values.
  std::shared_ptr<const ::Engine::Sprite> selectedTabSprite;
  std::shared_ptr<const ::Engine::Sprite> notSelectedTabSprite;

  SelectCarTab* selectCarTab() const { return selectCarTab_.Get(); }
  const std::vector<::Engine::Ref<SelectCarTab>>& tabs() const { return tabs_; }

  void OnTabClicked(SelectCarTab& tab);

 protected:
  void Start() override;

 private:
  std::vector<::Engine::Ref<SelectCarTab>> tabs_;
  std::vector<::Engine::Connection> clicks_;
  ::Engine::Ref<SelectCarTab> selectCarTab_;
};

}  // namespace Game::Screens
