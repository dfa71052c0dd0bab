/*
 * Drives the initialise and deinitialise cycle for service bases and guards both ends with one
 * flag per object, so a call in the wrong state logs a warning instead of running the derived
 * hook. The synchronous base sets the flag when its hook returns; the asynchronous one waits for
 * the hook's callback, then raises the matching event.
 */
#include "framework/core/services/core_service.h"

#include <typeinfo>

#include "engine/core/type_name.h"
#include "framework/core/log/log.h"

namespace Velmora {

namespace {
void WarnAlreadyInitialized(const ICoreServiceBase& service) {
  Log::Warning("Cannot initialize service of type '" + ServiceTypeName(service) + "'. It's already initialized.");
}
void WarnNotInitialized(const ICoreServiceBase& service) {
  Log::Warning("Cannot deinitialize service of type '" + ServiceTypeName(service) + "'. It is not initialized.");
}
}  // namespace

std::string ServiceTypeName(const ICoreServiceBase& service) { return ::Engine::DottedTypeName(typeid(service)); }

void CoreService::Initialize() {
  if (isInitialized_) {
    WarnAlreadyInitialized(*this);
    return;
  }
  OnInitialize();
  // Reached only if OnInitialize returns; an exception skips this line, so a service that was
  // uninitialised can be tried again.
  isInitialized_ = true;
}

void CoreService::Deinitialize() {
  if (!isInitialized_) {
    WarnNotInitialized(*this);
    return;
  }
  OnDeinitialize();
  isInitialized_ = false;
}

void AsyncCoreService::Initialize() {
  if (isInitialized_) {
    WarnAlreadyInitialized(*this);
    return;
  }
  willInitialize_.Raise();
  // The callback keeps a bare this, so the service must outlive the pending work.
  OnInitialize([this](bool result) { OnInitializationFinished(result); });
}

void AsyncCoreService::Deinitialize() {
  if (!isInitialized_) {
    // Raised anyway, so a shut-down waiting on this service still proceeds.
    WarnNotInitialized(*this);
    isInitialized_ = false;
    deinitialized_.Raise();
    return;
  }
  willDeinitialize_.Raise();
  OnDeinitialize([this] { OnDeinitialized(); });
}

void AsyncCoreService::OnInitializationFinished(bool result) {
  // Updated before the event is raised, so handlers already see the new state in IsInitialized.
  isInitialized_ = result;
  if (result) {
    initializationSucceeded_.Raise();
  } else {
    initializationFailed_.Raise();
  }
}

void AsyncCoreService::OnDeinitialized() {
  isInitialized_ = false;
  deinitialized_.Raise();
}

}  // namespace Velmora
