/*
 * Passes requests for the advertising identifier status on to a provider found at run time in the
 * type registry. The constructor chooses and creates the provider; if that fails it logs an error
 * and leaves provider_ null, and the service stays usable but answers with null.
 */
#include "framework/privacy/advertisements_service.h"

#include "framework/core/log/log.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kNoImplementation = "Unable to create AdvertisingIdentifierStatusProvider. Implementation not found.";
constexpr const char* kCreateFailed =
    "Failed to create AdvertisingIdentifierStatusProvider. Could not create instance of type {0}.";
constexpr const char* kNoProvider =
    "Cannot perform GetAdvertisingIdentifierStatusAsync. Advertising identifier status provider does not exist.";
}  // namespace

AdvertisementsService::AdvertisementsService() {
  const TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* base = registry.Find<AdvertisingIdentifierStatusProvider>();
  // An unregistered base type ends up as an empty list, so it is reported like a missing
  // implementation.
  const auto implementations =
      base ? registry.GetInheritingTypes(*base, false, false) : std::vector<const TypeInfo*>{};
  if (implementations.empty()) {
    Log::Error(kNoImplementation);
    return;
  }
  // With several implementations the first in the registry's order is used and the others are
  // ignored.
  provider_ = registry.CreateInstance<AdvertisingIdentifierStatusProvider>(*implementations.front());
  if (!provider_) Log::ErrorFormat(kCreateFailed, implementations.front()->FullName());
}

::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>>
AdvertisementsService::GetAdvertisingIdentifierStatusAsync() {
  if (!provider_) {
    Log::Error(kNoProvider);
    // The caller still gets a task to wait on, but its result is null and has to be checked before
    // use.
    return ::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>>::FromResult(nullptr);
  }
  return provider_->GetAdvertisingIdentifierStatusAsync();
}

}  // namespace Velmora::Privacy
