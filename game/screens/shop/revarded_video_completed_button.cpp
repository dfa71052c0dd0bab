/*
 * Draws a particle effect with UI images. OnInited pairs the images under the container with
 * particle slots, showing and hiding the window starts and stops the emitter, and Update copies
 * the live particles onto the images by index.
 */
#include "game/screens/shop/revarded_video_completed_button.h"

#include <span>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

namespace Game::Gameplay::Level::UI {

void RevardedVideoCompletedButton::OnInited() {
  images.clear();
  if (auto* parent = container.Get()) {
    for (auto* image : parent->GameObject().GetComponentsInChildren<::Engine::Image>(true)) images.emplace_back(image);
  }
  // One slot per image, so the span handed to GetParticles in Update can't receive more particles
  // than there are images to show them.
  particlesList.assign(images.size(), ::Engine::Particle{});
}

void RevardedVideoCompletedButton::OnShow() {
  if (auto* emitter = particles.Get()) emitter->Play();
}

void RevardedVideoCompletedButton::OnHide() {
  if (auto* emitter = particles.Get()) emitter->Stop();
}

void RevardedVideoCompletedButton::Update() {
  auto* emitter = particles.Get();
  if (!emitter || !emitter->IsPlaying()) return;
  // Slots past the live count keep last frame's particle, so their images stay where they were.
  const int live = emitter->GetParticles(std::span<::Engine::Particle>(particlesList));
  // With 8 images and 5 live particles, images 0 to 4 are moved and 5 to 7 are left alone.
  for (int i = 0; i < live && static_cast<std::size_t>(i) < images.size(); ++i) {
    auto* image = images[static_cast<std::size_t>(i)].Get();
    if (!image) continue;
    const auto& particle = particlesList[static_cast<std::size_t>(i)];
    auto& transform = image->Transform();
    transform.SetPosition(emitter->WorldPosition(particle));
    transform.SetEulerAngles({0.0f, 0.0f, particle.rotation});
    const float size = emitter->CurrentSize(particle);
    transform.SetLocalScale({size, size, size});
    image->color = emitter->CurrentColor(particle);
  }
}

}  // namespace Game::Gameplay::Level::UI
