#pragma once

#include <memory>

#include "framework/privacy/advertising_identifier_status_provider.h"
#include "framework/privacy/i_advertisements_service.h"

namespace Velmora::Privacy {

// The advertisements module's view of the advertising identifier, read through the first status
// provider the type registry knows.
class AdvertisementsService final : public CoreService, public IAdvertisementsService {
 public:
  static constexpr const char* kTypeName = "Velmora.Advertisements.AdvertisementsService";

  AdvertisementsService();

  ::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>> GetAdvertisingIdentifierStatusAsync() override;
  bool HasProvider() const { return provider_ != nullptr; }

 protected:
  void OnInitialize() override { SetInitialized(true); }
  void OnDeinitialize() override { SetInitialized(false); }

 private:
  std::shared_ptr<AdvertisingIdentifierStatusProvider> provider_;
};

}  // namespace Velmora::Privacy
