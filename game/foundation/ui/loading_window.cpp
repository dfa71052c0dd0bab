#include "game/foundation/ui/loading_window.h"

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/foundation/ui/i_promo_square.h"

void LoadingWindow::OnCreated() {
  WindowSingleton::OnCreated();
  ApplyCaption();
}

void LoadingWindow::ApplyCaption() {
  auto* text = loadingText.Get();
  if (text == nullptr) return;
  // Before the framework has started there is no localization; the scene's caption stands.
  const auto localization = ::Velmora::Core::Locale();
  if (localization == nullptr) return;
  // A missing key reads back as the key itself; asking with Try keeps the scene's caption then.
  std::string caption;
  if (localization->TryGetString(LoadingTag, caption) && !caption.empty()) text->SetText(std::move(caption));
}

void LoadingWindow::OnStartShowing() {
  if (auto* square = Game::IPromoSquare::Instance()) square->Hide();
  WindowSingleton::OnStartShowing();
}

void LoadingWindow::OnStartHiding() {
  if (auto* square = Game::IPromoSquare::Instance()) square->Show();
  WindowSingleton::OnStartHiding();
}
