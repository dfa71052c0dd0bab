/*
 * Wraps the placement's next ready queue entry in a new square, which is either shown by the
 * caller or emptied into a running one by EmbeddedSquare::Next(); an unavailable unit, unknown
 * placement or unready queue gives null.
 */
#include "framework/crosspromo/square/embedded_square_controller.h"

#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/square/embedded_square.h"

namespace Velmora::CrossPromo {

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(std::string_view placement) {
  if (!IsAvailable()) return nullptr;
  AdQueue* queue = FindQueue(placement);
  if (queue == nullptr) return nullptr;
  const auto ad = queue->GetNextReadyQueueElement(false, true);
  if (!ad) return nullptr;
  return std::make_shared<EmbeddedSquare>(ad->localContentAssetUrl, true, ad->ToDisplayedAdInfo(std::string(placement)),
                                          Host().WeakHost());
}

}  // namespace Velmora::CrossPromo
