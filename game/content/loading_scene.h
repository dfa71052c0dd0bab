#pragma once

#include <string_view>

namespace Engine {
class Scene;
}

namespace Game::Content {

// The first scene: the loader and a plain loading screen (a canvas with one caption).
class LoadingScene {
 public:
  static constexpr std::string_view kName = "LoadingScene";
  static constexpr std::string_view kLoaderName = "GameLoader";
  static constexpr std::string_view kCanvasName = "LoadingCanvas";
  static constexpr std::string_view kCaptionName = "Caption";
  // The framework's texts are not there yet when this screen first shows.
  static constexpr std::string_view kCaption = "Loading...";

  static void Build(Engine::Scene& scene);
};

}  // namespace Game::Content
