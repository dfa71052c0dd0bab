/*
 * Runs the framework's start-up and shut-down as a chain of callbacks. Initialize() loads the
 * configuration, creates the remote handler and, at once or when that handler calls back, builds
 * one record per service. The records are bound to facade properties, sorted so that dependencies
 * come first, checked, and given instances; then they are initialised one at a time.
 * Deinitialize() walks the same list backwards and ends by dropping records and configuration. Run
 * numbers and state flags keep late callbacks from disturbing a run they do not belong to.
 */
#include "framework/core/initialization/core_initializer.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "engine/core/exception.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"

namespace Velmora {

namespace {
// These texts end in an opening quote; whoever uses them adds the name and the closing quote.
constexpr const char* kInitializeService = "Initialize service of type '";
constexpr const char* kDeinitializeService = "Deinitialize service of type '";
constexpr const char* kDeinitializingCore = "Deinitializing Core class of type '";
constexpr const char* kRequiredPrefix = "Cannot Initialize Core. Services required by '";
constexpr const char* kRequiredSuffix = "' are not set up correctly.";
constexpr const char* kMissingRequired = "\nMissing required services: ";
constexpr const char* kRedundantRequired = "\nRedundant implementations found of required service types:";
constexpr const char* kRequiredAdvice =
    "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.";

// Replaces the first placeholder only: "a {0} b" with "x" gives "a x b". A text without one comes
// back unchanged.
std::string Fill(std::string text, std::string_view value) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The cycle found by the sort, carried out of it to become the start-up error.
class CyclicDependencyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns a reference, so the answer for a record without a type has to be a static string and not
// a temporary.
const std::string& NameOf(const CoreServiceInitializer& record) {
  static const std::string kNone;
  const TypeInfo* type = record.ServiceType();
  return type ? type->FullName() : kNone;
}
}  // namespace

CoreInitializer::CoreInitializer(const TypeRegistry& registry, CoreFacadeBinding facade)
    : registry_(registry), facade_(std::move(facade)) {}

CoreInitializer::~CoreInitializer() = default;

// Caches the node only once the configuration supplies it. Until then each call returns a new
// object with the defaults, so a configuration loaded later is still picked up and changes to a
// default object are lost.
std::shared_ptr<ServicesFacadeConfigNode> CoreInitializer::ServicesFacadeConfig() {
  if (!servicesFacadeConfigNode_ && config_) {
    servicesFacadeConfigNode_ = config_->GetDeserializedPropertyTree<ServicesFacadeConfigNode>(ServicesFacadeConfigNode::kKey);
  }
  return servicesFacadeConfigNode_ ? servicesFacadeConfigNode_ : std::make_shared<ServicesFacadeConfigNode>();
}

void CoreInitializer::InitializeLocalConfig() {
  // Repeated calls are harmless. The configuration stays until FinishDeinitialization() drops it,
  // after which the next start loads it again.
  if (config_) return;
  config_ = ConfigTools::LoadConfig();
}

void CoreInitializer::Initialize(std::function<void(bool)> callback) {
  if (isInitialized_) {
    Log::Warning(kAlreadyInitialized);
    return;
  }
  if (isInitializing_) {
    Log::Warning(kAlreadyInitializing);
    return;
  }
  InitializeLocalConfig();
  // Set before the handler is started, because the handler may call back immediately and
  // startServices does nothing unless this flag is set.
  isInitializing_ = true;
  initializationCallback_ = std::move(callback);
  servicesStarted_ = false;
  // Callbacks capture this number; one that arrives after a newer start no longer matches and is
  // ignored.
  const std::uint64_t run = ++run_;

  CreateRemoteConfigHandler();
  auto startServices = [this, run] {
    // A handler may call back late or twice; only the first call of the current run starts services.
    if (run != run_ || servicesStarted_ || !isInitializing_) return;
    servicesStarted_ = true;
    InitializeServices();
  };
  // Waiting needs all three: a handler, its willingness to be awaited, and the configuration's
  // request. Start-up then stays in the initialising state until the handler calls back.
  if (remoteConfigHandler_ && remoteConfigHandler_->IsAwaitable() && ServicesFacadeConfig()->waitForRemoteConfig) {
    remoteConfigHandler_->Initialize(startServices);
    return;
  }
  // Here the handler gets no callback and services do not wait for it.
  if (remoteConfigHandler_) remoteConfigHandler_->Initialize(nullptr);
  startServices();
}

void CoreInitializer::CreateRemoteConfigHandler() {
  // The result may be null, so later uses test it first.
  remoteConfigHandler_ = registry_.CreateInstance<IRemoteConfigHandler>(ServicesFacadeConfig()->remoteConfigHandlerTypeName);
  if (facade_.setRemoteConfigHandler) facade_.setRemoteConfigHandler(remoteConfigHandler_);
}

// Prepares every record before any service is initialised. Problems found up to instance creation
// discard the whole set, so a failure here leaves no half-built list behind.
void CoreInitializer::InitializeServices() {
  try {
    // Comes first so that errors raised by the steps below, such as a dependency cycle, already
    // follow the configured throw-or-log policy.
    Exceptions::Initialize(config_ ? config_->GetPropertyTree(DiagnosticsConfig::kKey) : nullptr);
    std::vector<const TypeInfo*> facadeTypes;
    records_ = CreateServiceInitializers(facadeTypes);
    BindCoreProperties();
    bool requirementsMet = SortByDependencies(facadeTypes);
    if (requirementsMet) {
      // The check stands on the left of && so that it runs for each record even after one has
      // failed; all problems are then logged in a single attempt.
      for (const auto& record : records_) requirementsMet = CheckRequiredServices(*record, facadeTypes) && requirementsMet;
    }
    if (!requirementsMet) {
      records_.clear();
      FinishInitialization(false);
      return;
    }
    // All instances are created before the first is initialised, so a service can already find the
    // others while it starts.
    for (const auto& record : records_) record->CreateServiceInstance();
  } catch (...) {
    // Nothing started yet: leave a state in which a corrected configuration can start again.
    for (const auto& record : records_) record->ClearServiceInstance();
    records_.clear();
    FinishInitialization(false);
    // The completion callback has received false by now; the caller of Initialize() gets the
    // exception on top of that.
    throw;
  }
  currentlyInitializedServiceIndex_ = 0;
  InitializeNext();
}

// Sorts the registered service types into two groups. Types carrying a ServiceTypeKey are facades
// and get a configurable record; other concrete types get a plain one, unless they implement a
// facade. The list returned puts the plain records first, which is only a starting order for
// SortByDependencies().
std::vector<std::unique_ptr<CoreServiceInitializer>> CoreInitializer::CreateServiceInitializers(
    std::vector<const TypeInfo*>& facadeTypes) {
  std::vector<std::unique_ptr<CoreServiceInitializer>> modules;
  std::vector<std::unique_ptr<CoreServiceInitializer>> facades;
  const TypeInfo* contract = registry_.Find<ICoreService>();
  // Without a registered service contract the list is empty, and start-up then succeeds with no
  // services.
  if (contract == nullptr) return modules;
  const std::vector<const TypeInfo*> all = registry_.GetInheritingTypes(*contract, true, true);
  for (const TypeInfo* type : all) {
    if (type->Find<ServiceTypeKey>() == nullptr) continue;
    auto record = std::make_unique<TypeConfigurableCoreServiceInitializer>(registry_, type, config_);
    record->Initialize();
    // Added even if its record later proves unable to create an instance. Otherwise the
    // implementations of a facade that is not in use would be taken for independent modules below.
    facadeTypes.push_back(type);
    facades.push_back(std::move(record));
  }
  for (const TypeInfo* type : all) {
    if (type->IsInterface() || type->IsAbstract()) continue;
    bool isFacadeImplementation =
        std::any_of(facadeTypes.begin(), facadeTypes.end(), [&](const TypeInfo* facade) { return type->IsAssignableTo(*facade); });
    // An implementation of a facade is left to that facade's own record; a second record here
    // would list the service twice.
    if (!isFacadeImplementation) modules.push_back(std::make_unique<TypeCoreServiceInitializer>(registry_, *type));
  }
  for (auto& record : facades) {
    if (record->CanCreateInstance()) modules.push_back(std::move(record));
  }
  return modules;
}

void CoreInitializer::BindCoreProperties() {
  for (const auto& record : records_) {
    const TypeInfo* identifying = record->ServiceIdentifyingType();
    if (identifying == nullptr) continue;
    for (const FacadeProperty& property : facade_.properties) {
      // Compares for the exact type, so a property is bound by the interface that identifies the
      // service, not by a base or derived type.
      if (property.type == identifying->Type()) {
        record->BindCoreProperty(&property);
        break;
      }
    }
  }
}

// Chooses what must start before a record. With required services declared, those count; with an
// initialise-after list, that counts; with both, they are joined. A record that declares neither
// follows the records matching a facade type. A list that is present but empty gives no
// dependencies, which differs from having no list.
std::vector<CoreServiceInitializer*> CoreInitializer::Dependencies(const CoreServiceInitializer& record,
                                                                   const std::vector<const TypeInfo*>& facadeTypes) const {
  auto matching = [&](auto&& matchesAny) {
    std::vector<CoreServiceInitializer*> found;
    for (const auto& candidate : records_) {
      if (matchesAny(*candidate)) found.push_back(candidate.get());
    }
    return found;
  };
  auto matchesDeclared = [](const std::vector<DeclaredService>& services) {
    // Holds the list by reference, so the predicate must be used while the list exists, as both
    // calls below do.
    return [&services](const CoreServiceInitializer& candidate) {
      // A declared service whose type was not found matches nothing here. If it is required,
      // CheckRequiredServices() reports it; in an initialise-after list it has no effect.
      return std::any_of(services.begin(), services.end(),
                         [&](const DeclaredService& service) { return service.type && candidate.Matches(*service.type); });
    };
  };
  std::vector<CoreServiceInitializer*> required;
  if (record.RequiredServices()) {
    required = matching(matchesDeclared(*record.RequiredServices()));
  } else {
    required = matching([&](const CoreServiceInitializer& candidate) {
      return std::any_of(facadeTypes.begin(), facadeTypes.end(), [&](const TypeInfo* type) { return candidate.Matches(*type); });
    });
  }
  if (!record.InitializeAfterServices()) return required;
  std::vector<CoreServiceInitializer*> after = matching(matchesDeclared(*record.InitializeAfterServices()));
  if (!record.RequiredServices()) return after;
  // The same record may now appear twice, which the sort tolerates because a placed record is
  // skipped.
  required.insert(required.end(), after.begin(), after.end());
  return required;
}

// Depth-first sort that places a record after its dependencies. If the first of two records
// requires the second, visiting the first descends into the second, places it, then places the
// first, giving second, first. Records without mutual constraints keep their earlier order.
bool CoreInitializer::SortByDependencies(const std::vector<const TypeInfo*>& facadeTypes) {
  std::set<const CoreServiceInitializer*> visited;
  std::set<const CoreServiceInitializer*> placed;
  std::vector<CoreServiceInitializer*> order;
  std::function<void(CoreServiceInitializer&)> visit = [&](CoreServiceInitializer& record) {
    if (visited.contains(&record)) {
      // Visited but not yet placed means the record is still being worked on further up the
      // recursion, so its dependencies lead back to itself.
      if (!placed.contains(&record)) throw CyclicDependencyError(Fill(kCycleOnItem, record.ToString()));
      return;
    }
    visited.insert(&record);
    for (CoreServiceInitializer* dependency : Dependencies(record, facadeTypes)) visit(*dependency);
    placed.insert(&record);
    order.push_back(&record);
  };
  try {
    for (const auto& record : records_) visit(*record);
  } catch (const CyclicDependencyError& cycle) {
    // When the policy is to throw, this leaves through the catch in InitializeServices(). The
    // records have not been moved yet, so they can still be cleaned up there.
    Exceptions::Throw(CoreInitializationException(std::string(kCyclicDependency) + Fill(kInnerException, cycle.what())));
    // Reported without throwing: start-up still cannot go on.
    return false;
  }
  std::vector<std::unique_ptr<CoreServiceInitializer>> sorted;
  sorted.reserve(records_.size());
  for (CoreServiceInitializer* record : order) {
    // Entries already moved out hold null and cannot match again. Each record occurs once in the
    // order, so the search finds its owner.
    auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& owned) { return owned.get() == record; });
    sorted.push_back(std::move(*it));
  }
  records_ = std::move(sorted);
  return true;
}

// Demands exactly one matching record for each required service. None counts as missing and
// several as redundant; both kinds are gathered into one message per record.
bool CoreInitializer::CheckRequiredServices(const CoreServiceInitializer& record,
                                            const std::vector<const TypeInfo*>& facadeTypes) const {
  if (!record.RequiredServices()) return true;
  std::vector<std::string> missing;
  std::string redundant;
  for (const DeclaredService& service : *record.RequiredServices()) {
    std::vector<const CoreServiceInitializer*> matches;
    if (service.type != nullptr) {
      for (const auto& candidate : records_) {
        if (candidate->Matches(*service.type)) matches.push_back(candidate.get());
      }
    }
    if (matches.empty()) {
      // An unresolved type has no type information, so the name as declared is reported instead.
      missing.push_back(service.type ? service.type->FullName() : service.name);
    } else if (matches.size() > 1) {
      redundant += "\n'" + service.type->FullName() + "': ";
      for (const auto* match : matches) redundant += "'" + NameOf(*match) + "', ";
    }
  }
  if (missing.empty() && redundant.empty()) return true;
  std::string message = kRequiredPrefix + NameOf(record) + kRequiredSuffix;
  if (!missing.empty()) {
    message += kMissingRequired;
    // Two missing names, Foo and Bar, come out as 'Foo', 'Bar' with the full stop added after the
    // loop.
    for (std::size_t i = 0; i < missing.size(); ++i) message += (i ? ", '" : "'") + missing[i] + "'";
    message += ".";
  }
  if (!redundant.empty()) message += kRedundantRequired + redundant;
  message += kRequiredAdvice;
  Log::Error(message);
  return false;
}

// Starts the record at the current index and leaves; OnServiceInitialized() advances the index and
// calls back here. An empty or finished list ends start-up successfully.
void CoreInitializer::InitializeNext() {
  if (currentlyInitializedServiceIndex_ >= static_cast<std::int32_t>(records_.size())) {
    FinishInitialization(true);
    return;
  }
  const std::uint64_t run = run_;
  records_[currentlyInitializedServiceIndex_]->InitializeService([this, run](bool result) { OnServiceInitialized(run, result); });
}

void CoreInitializer::OnServiceInitialized(std::uint64_t run, bool result) {
  // A result that arrives after the run has ended, or during a later one, must not move the index.
  if (run != run_ || !isInitializing_) return;
  CoreServiceInitializer& record = *records_[currentlyInitializedServiceIndex_];
  Log::Info(std::string(kInitializeService) + NameOf(record) + "'");
  if (!result) {
    const auto& ignored = ServicesFacadeConfig()->ignoredInitializationFailureTypes;
    bool ignoredType = std::find(ignored.begin(), ignored.end(), NameOf(record)) != ignored.end();
    // Only a failure that the record treats as fatal and the configuration does not list stops
    // start-up. Otherwise the chain goes on as if the service had succeeded.
    if (record.FailCoreInitializationOnServiceInitializationFail() && !ignoredType) {
      Log::Error(Fill(kServiceFailed, NameOf(record)));
      FinishInitialization(false);
      return;
    }
  }
  ++currentlyInitializedServiceIndex_;
  InitializeNext();
}

void CoreInitializer::FinishInitialization(bool result) {
  Log::Info("'" + facade_.facadeName + "' initialization finished with " + (result ? "success" : "failure") + ".");
  isInitializing_ = false;
  isInitialized_ = result;
  currentlyInitializedServiceIndex_ = 0;
  // The flags are final before the callback runs, and the stored callback is emptied first. A
  // callback that calls Initialize() again can therefore store a new one without it being
  // overwritten here.
  if (auto callback = std::exchange(initializationCallback_, nullptr)) callback(result);
}

// Each early return still calls the callback, unlike Initialize(), so a caller waiting for the end
// is not left hanging.
void CoreInitializer::Deinitialize(bool clearServiceInstances, std::function<void()> callback) {
  if (!isInitialized_) {
    Log::Warning(kNotInitialized);
    if (callback) callback();
    return;
  }
  if (isDeinitializing_) {
    Log::Warning(kAlreadyDeinitializing);
    if (callback) callback();
    return;
  }
  isDeinitializing_ = true;
  clearServiceInstances_ = clearServiceInstances;
  deinitializationCallback_ = std::move(callback);
  Log::Info(std::string(kDeinitializingCore) + facade_.facadeName + "'");
  // The size is made signed before subtracting, so an empty list gives -1 and goes straight to the
  // final steps.
  DeinitializePrevious(static_cast<std::int64_t>(records_.size()) - 1);
}

// Stops services in reverse start order, so a service goes down before the ones it depends on.
// Three records are handled as 2, 1, 0; index -1 then stops the remote handler, last of all.
void CoreInitializer::DeinitializePrevious(std::int64_t index) {
  if (index < 0) {
    if (!remoteConfigHandler_) {
      FinishDeinitialization();
      return;
    }
    remoteConfigHandler_->Deinitialize([this] {
      remoteConfigHandler_.reset();
      if (facade_.setRemoteConfigHandler) facade_.setRemoteConfigHandler(nullptr);
      FinishDeinitialization();
    });
    return;
  }
  CoreServiceInitializer& record = *records_[index];
  Log::Info(std::string(kDeinitializeService) + NameOf(record) + "'");
  record.DeinitializeService([this, index] { DeinitializePrevious(index - 1); });
}

void CoreInitializer::FinishDeinitialization() {
  if (clearServiceInstances_) {
    // Must precede the clearing of the records below, since it is the records that give access to
    // the instances.
    for (const auto& record : records_) record->ClearServiceInstance();
  }
  if (config_) config_->ClearWeakReferences();
  config_.reset();
  servicesFacadeConfigNode_.reset();
  // Makes the next start load its configuration anew instead of receiving the cached one.
  ConfigTools::ResetConfigCache();
  records_.clear();
  // Stays true until this point, so a start requested while services are still stopping is turned
  // away.
  isInitialized_ = false;
  isDeinitializing_ = false;
  // Called last, with all state cleared, so the callback may start the framework again.
  if (auto callback = std::exchange(deinitializationCallback_, nullptr)) callback();
}

}  // namespace Velmora
