/*
 * Decides which consent views to show, shows them one after another and stores the answers.
 * Configuration entries are merged into one record for each view; an ask waits for the status
 * controller, takes a snapshot of the statuses, then goes back and forth between ShowNextView and
 * the views' answers until the list is done. Answers are compared with that snapshot and applied
 * together at the end, so a view that fails part way leaves the statuses as they were. Views must
 * be built before the first ask, which is checked against the kinds they cover.
 */
#include "framework/privacy/consent_service.h"

#include <algorithm>
#include <climits>

#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/reflection/type_registry.h"
#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kService = "ConsentService";
constexpr const char* kNode = "ConsentConfigNode";
constexpr const char* kNodeMissing = "'{0}' is not set up. This is required for {1} to work.";
constexpr const char* kViewTypeNotFound = "{0} consent view type '{1}' not found. Check '{2}'.";
constexpr const char* kAskAutomatically = "{0} {1}";
constexpr const char* kUnsupportedTypes =
    "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent views "
    "for missing types in '{4}'.";
constexpr const char* kUnsupportedTypesError = "Unable to ask for consent. Unsupported consent type.";
constexpr const char* kAskingWithView = "{0} {1} for type {2} using view {3}.";
constexpr const char* kViewDoesNotSupport =
    "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix configuration in "
    "'{5}'.";
constexpr const char* kViewDoesNotSupportError = "Configuration error. Invalid consent type for view.";
constexpr const char* kStatusChanged = "{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.";
constexpr const char* kNoManagementView = "Configuration consent view is not configured.";
constexpr const char* kBitmaskWarning =
    "{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.";
constexpr const char* kAsk = "AskForConsentAsync";

using ResultTask = ::Engine::Task<ConsentViewResult>;
using ResultSource = ::Engine::TaskSource<ConsentViewResult>;

// A mask ranks by its most urgent kind: one that holds the kinds at positions 1 and 3 of
// ConsentPriority gives 1. A mask with none of them gets INT_MAX and sorts last.
std::size_t PriorityIndex(ConsentType mask) {
  for (std::size_t i = 0; i < ConsentService::ConsentPriority.size(); ++i) {
    if (HasAny(mask, ConsentService::ConsentPriority[i])) return i;
  }
  return INT_MAX;
}

std::vector<ConsentState> StatesOf(ConsentType kinds, const std::map<ConsentType, ConsentStatus>& statuses) {
  std::vector<ConsentState> states;
  for (ConsentType kind : kSingleConsentTypes) {
    // The at() call throws for a kind the map lacks, so the map must come from RecordStatuses,
    // which fills in each single kind.
    if (HasAny(kinds, kind)) states.push_back({kind, statuses.at(kind)});
  }
  return states;
}

std::string DescribeResult(const std::string& prefix, const ConsentViewResult& result) {
  std::string text = prefix + " Result is ";
  if (!result.IsSuccess()) return text + "an error: '" + *result.Error() + "'.";
  if (result.ConsentsStates()) {
    for (const ConsentState& state : *result.ConsentsStates()) {
      text += "\n" + ToString(state.consentType) + " : " + ToString(state.consentStatus);
    }
  }
  return text;
}
}  // namespace

// One run of AskForConsentAsync: the views still to show and what they answered so far.
struct ConsentService::Ask {
  ConsentType mask = ConsentType::None;
  // Statuses at the start of the ask. The views are shown these, and their answers are compared
  // with them.
  std::map<ConsentType, ConsentStatus> before;
  // A copy of the list, so rebuilding or clearing the service's own list does not disturb an ask
  // under way.
  std::vector<std::shared_ptr<ConsentViewInfo>> views;
  std::size_t next = 0;
  // Held back until the last view has answered; an error from a later view drops what is here.
  std::vector<ConsentState> collected;
  ResultSource done;
};

void ConsentService::OnInitialize() {
  std::shared_ptr<Config> config = Core::Config();
  if (!config || !config->ContainsKey(ConsentConfigNode::kKey)) {
    Log::ErrorFormat(kNodeMissing, kNode, kService);
    // The service still counts as initialised, but it has no controller: statuses read as Unknown,
    // SetConsentStatus does nothing, and an ask for any kind is refused.
    SetInitialized(true);
    return;
  }
  configNode_ = config->GetDeserializedPropertyTree<ConsentConfigNode>(ConsentConfigNode::kKey);
  // A null node is replaced by an empty one, so the code below can read its list and view names
  // without a check.
  if (!configNode_) configNode_ = std::make_shared<ConsentConfigNode>();
  consentStatusController_ = std::make_unique<ConsentStatusController>(configNode_->consentStatusDataTypeName);
  controllerSubscription_ = consentStatusController_->ConsentStatusChanged.Connect(
      ::Engine::Bind(this, &ConsentService::OnControllerConsentStatusChanged));
  // Must come before the automatic ask, which would otherwise find no supported kinds and fail.
  BuildViews();
  SetInitialized(true);
  AskForConsentAutomatically();
}

void ConsentService::OnDeinitialize() {
  consentViewsInfo_.clear();
  // With no supported kinds left, a new ask for anything but None is refused from here on.
  supportedConsentTypes_ = ConsentType::None;
  controllerSubscription_.Disconnect();
  // The identifier service is deinitialised after us; its later answers are not ours to announce.
  if (consentStatusController_) consentStatusController_->Detach();
  SetInitialized(false);
}

void ConsentService::OnControllerConsentStatusChanged(ConsentType consentType, ConsentStatus status) {
  consentStatusChanged_.Raise(consentType, status);
}

std::shared_ptr<ConsentService::ConsentViewInfo> ConsentService::FindViewInfo(const std::string& typeName) {
  if (typeName.empty()) return nullptr;
  // Entries that name the same view get the same record, which is what lets BuildViews merge their
  // kinds.
  if (auto known = viewsByName_.find(typeName); known != viewsByName_.end()) return known->second;
  const TypeInfo* type = TypeRegistry::Global().Find(typeName);
  if (type == nullptr) {
    Log::ErrorFormat(kViewTypeNotFound, kService, typeName, kNode);
    return nullptr;
  }
  auto info = std::make_shared<ConsentViewInfo>();
  info->consentViewType = type;
  viewsByName_[typeName] = info;
  return info;
}

void ConsentService::BuildViews() {
  viewsByName_.clear();
  consentViewsInfo_.clear();
  supportedConsentTypes_ = ConsentType::None;
  if (configNode_->consentTypeViewConfigurations) {
    for (const auto& entry : *configNode_->consentTypeViewConfigurations) {
      auto info = FindViewInfo(entry.consentViewTypeName);
      // An entry whose view is unnamed or unknown adds nothing to the supported kinds, so asking
      // for its kind is an error unless another entry covers it.
      if (!info) continue;
      if (std::find(consentViewsInfo_.begin(), consentViewsInfo_.end(), info) == consentViewsInfo_.end()) {
        consentViewsInfo_.push_back(info);
      }
      // Two entries that name one view for different kinds end up as one record with both bits
      // set, and the view is shown once for the two.
      info->consentType |= entry.consentType;
      supportedConsentTypes_ |= entry.consentType;
    }
    // Sorted only now, because the rank depends on the merged mask. Views of equal rank keep the
    // order of the configuration.
    std::stable_sort(consentViewsInfo_.begin(), consentViewsInfo_.end(),
                     [](const auto& a, const auto& b) { return PriorityIndex(a->consentType) < PriorityIndex(b->consentType); });
  }
  // The management view is kept apart from the list, so it takes no part in an ask and adds no
  // supported kinds.
  consentConfigurationView_ = FindViewInfo(configNode_->consentManagementViewTypeName);
}

void ConsentService::AskForConsentAutomatically() {
  Log::InfoFormat(kAskAutomatically, kService, "AskForConsentAutomatically");
  // Three cases: without a list it stays empty and each unknown kind is wanted; an empty list
  // gives None and nothing is asked; otherwise only the kinds of flagged entries with a view name
  // count.
  std::optional<ConsentType> automaticMask;
  if (configNode_->consentTypeViewConfigurations) {
    automaticMask = ConsentType::None;
    for (const auto& entry : *configNode_->consentTypeViewConfigurations) {
      if (entry.askForConsentAutomatically && !entry.consentViewTypeName.empty()) *automaticMask |= entry.consentType;
    }
  }
  ResultSource done;
  automaticAsk_ = done.GetTask();
  std::weak_ptr<bool> alive = alive_;
  consentStatusController_->WaitForInitialization().Then([this, alive, automaticMask, done](const ::Engine::Task<>&) mutable {
    // The token is tested before any member is read, since the service may have been destroyed
    // during the wait. The task is completed even then, so nobody hangs on it.
    if (alive.expired() || !consentStatusController_) {
      done.SetResult(ConsentViewResult());
      return;
    }
    ConsentType toAsk = ConsentType::None;
    for (ConsentType kind : kSingleConsentTypes) {
      const bool wanted = !automaticMask || HasAny(*automaticMask, kind);
      // Only kinds without an answer are asked for, so a player who has granted or denied one is
      // not asked again at start.
      if (wanted && GetConsentStatus(kind) == ConsentStatus::Unknown) toAsk |= kind;
    }
    if (toAsk == ConsentType::None) {
      done.SetResult(ConsentViewResult());
      return;
    }
    AskForConsentAsync(toAsk).Then([done](const ResultTask& asked) mutable {
      // A failure of the ask is passed on, so the automatic ask ends in either case.
      try {
        done.SetResult(asked.Result());
      } catch (...) {
        done.SetException(std::current_exception());
      }
    });
  });
}

std::map<ConsentType, ConsentStatus> ConsentService::RecordStatuses() const {
  std::map<ConsentType, ConsentStatus> statuses;
  for (ConsentType kind : kSingleConsentTypes) statuses[kind] = GetConsentStatus(kind);
  return statuses;
}

ResultTask ConsentService::AskForConsentAsync(ConsentType consentTypes) {
  // All or nothing: if two kinds are asked for and one has no view, the whole ask fails and
  // neither view is shown.
  const ConsentType unsupported = consentTypes & ~supportedConsentTypes_;
  if (unsupported != ConsentType::None) {
    Log::ErrorFormat(kUnsupportedTypes, kService, kAsk, unsupported, supportedConsentTypes_, kNode);
    return ResultTask::FromResult(ConsentViewResult::FromError(kUnsupportedTypesError));
  }
  auto ask = std::make_shared<Ask>();
  ask->mask = consentTypes;
  ask->views = consentViewsInfo_;
  if (!consentStatusController_) {
    // Only None gets here without a configuration: there is nothing to show.
    ask->done.SetResult(ConsentViewResult());
    return ask->done.GetTask();
  }
  std::weak_ptr<bool> alive = alive_;
  consentStatusController_->WaitForInitialization().Then([this, alive, ask](const ::Engine::Task<>& ready) {
    if (alive.expired()) return;
    try {
      // Rethrows a failed initialisation, so the ask fails too and no view is shown with statuses
      // that were never loaded.
      ready.Result();
      // Taken after the wait, because the statuses may not be loaded when the ask is made.
      ask->before = RecordStatuses();
      ShowNextView(ask);
    } catch (...) {
      ask->done.SetException(std::current_exception());
    }
  });
  return ask->done.GetTask();
}

// Shows at most one view and returns; the view's continuation calls this again for the next one.
// When the list is used up, the collected answers are applied and the ask completes. Exceptions
// are caught here and end the ask, so they do not reach the caller.
void ConsentService::ShowNextView(std::shared_ptr<Ask> ask) {
  try {
    while (ask->next < ask->views.size()) {
      const ConsentViewInfo info = *ask->views[ask->next++];
      // One shared kind is enough to show a view, and it then gets all the kinds configured for
      // it. Asking for one kind of a two-kind view puts both to the player.
      if (!HasAny(info.consentType, ask->mask)) continue;
      const std::string& typeName = info.consentViewType->FullName();
      Log::InfoFormat(kAskingWithView, kService, kAsk, info.consentType, typeName);
      std::shared_ptr<IConsentView> view = TypeRegistry::Global().CreateInstance<IConsentView>(*info.consentViewType);
      if (!view) {
        throw ::Engine::Exception("Consent view type '" + typeName + "' cannot be created as " + IConsentView::kTypeName);
      }
      const ConsentType viewSupports = view->SupportedConsentTypes();
      // What remains are kinds the configuration gives this view but the view itself does not
      // claim. One such bit ends the whole ask, even if it was not asked for.
      if ((info.consentType & ~viewSupports) != ConsentType::None) {
        Log::ErrorFormat(kViewDoesNotSupport, kService, kAsk, typeName, info.consentType & ~viewSupports, ask->mask, kNode);
        ask->done.SetResult(ConsentViewResult::FromError(kViewDoesNotSupportError));
        return;
      }
      std::weak_ptr<bool> alive = alive_;
      const std::string prefix = std::string(kService) + " " + kAsk + " for type " + ToString(info.consentType) +
                                 " using view " + typeName + ".";
      // Keeps the view alive while the player decides; the local pointer is gone as soon as this
      // method returns.
      shownViews_.push_back(view);
      view->Show(StatesOf(info.consentType, ask->before))
          .Then([this, alive, ask, shownView = view.get(), prefix](const ResultTask& shown) {
            if (alive.expired()) return;
            // The raw pointer only serves to find the entry and is not dereferenced.
            ReleaseShownView(shownView);
            try {
              const ConsentViewResult result = shown.Result();
              Log::Info(Log::MessageBuilder([prefix, result] { return DescribeResult(prefix, result); }));
              if (!result.IsSuccess()) {
                ask->done.SetResult(result);
                return;
              }
              if (result.ConsentsStates()) {
                ask->collected.insert(ask->collected.end(), result.ConsentsStates()->begin(),
                                      result.ConsentsStates()->end());
              }
              ShowNextView(ask);
            } catch (...) {
              ask->done.SetException(std::current_exception());
            }
          });
      return;
    }
    // Applied before the task completes, so those waiting on the ask read the new statuses.
    ApplyConsentStatusChange(ask->collected, ask->before);
    ask->done.SetResult(ConsentViewResult(ask->collected));
  } catch (...) {
    ask->done.SetException(std::current_exception());
  }
}

void ConsentService::ApplyConsentStatusChange(const std::vector<ConsentState>& states,
                                              const std::map<ConsentType, ConsentStatus>& before) {
  bool changed = false;
  for (const ConsentState& state : states) {
    auto old = before.find(state.consentType);
    // The snapshot has single kinds only, so a state with a combined mask is not found and the
    // answer is rejected.
    if (old == before.end()) {
      throw ::Engine::Exception("Consent view returned a state of '" + ToString(state.consentType) +
                                "', which is not a single consent type");
    }
    // The identifier service alone decides this kind; a view's echo of it must not be stored or
    // announced as if the player had answered.
    if (state.consentType == ConsentType::AdvertisingIdentifier && consentStatusController_->HasAdvertisingIdService()) {
      continue;
    }
    // With Unknown before, an answer of Granted is stored and announced; with Granted before, the
    // same answer is skipped.
    if (old->second == state.consentStatus) continue;
    Log::InfoFormat(kStatusChanged, kService, "ApplyConsentStatusChange", state.consentType, old->second,
                    state.consentStatus);
    // Set before the event is raised, so a handler that reads the status gets the new value.
    consentStatusController_->SetConsentStatus(state.consentType, state.consentStatus);
    changed = true;
    consentStatusChanged_.Raise(state.consentType, state.consentStatus);
  }
  // Saved once for the whole batch, and not at all if nothing changed.
  if (changed) consentStatusController_->SaveConsentStatuses();
}

ResultTask ConsentService::OpenConsentManagementAsync() {
  if (!consentConfigurationView_ || !consentStatusController_) {
    return ResultTask::FromResult(ConsentViewResult::FromError(kNoManagementView));
  }
  // Unlike an ask, this does not wait for the controller; the snapshot has the statuses as they
  // are at the call.
  const auto before = RecordStatuses();
  std::shared_ptr<IConsentView> view =
      TypeRegistry::Global().CreateInstance<IConsentView>(*consentConfigurationView_->consentViewType);
  if (!view) {
    ResultSource failed;
    failed.SetException(std::make_exception_ptr(::Engine::Exception(
        "Consent view type '" + consentConfigurationView_->consentViewType->FullName() + "' cannot be created")));
    return failed.GetTask();
  }
  ResultSource done;
  std::weak_ptr<bool> alive = alive_;
  shownViews_.push_back(view);
  view->Show(StatesOf(ConsentType::All, before))
      .Then([this, alive, shownView = view.get(), before, done](const ResultTask& shown) mutable {
    // If the service is gone, the answers are not applied, but the caller still gets the view's
    // result.
    if (!alive.expired()) ReleaseShownView(shownView);
    try {
      const ConsentViewResult result = shown.Result();
      if (!alive.expired() && result.IsSuccess() && result.ConsentsStates()) {
        ApplyConsentStatusChange(*result.ConsentsStates(), before);
      }
      done.SetResult(result);
    } catch (...) {
      done.SetException(std::current_exception());
    }
  });
  return done.GetTask();
}

// Removes one entry by address; a view that is not in the list is ignored.
void ConsentService::ReleaseShownView(const IConsentView* view) {
  auto found = std::find_if(shownViews_.begin(), shownViews_.end(), [view](const auto& v) { return v.get() == view; });
  if (found == shownViews_.end()) return;
  shownViews_.erase(found);
}

void ConsentService::ReloadStatuses(const std::map<ConsentType, ConsentStatus>& before) {
  // The statuses are read through the controller at every call; what is left is telling those who
  // acted on the old answers.
  for (ConsentType kind : kSingleConsentTypes) {
    const auto old = before.find(kind);
    const ConsentStatus now = GetConsentStatus(kind);
    // A kind the caller gave no old status for is skipped, since there is nothing to compare.
    // Granted before and Denied now is announced; Granted both times is not.
    if (old == before.end() || old->second == now) continue;
    Log::InfoFormat(kStatusChanged, kService, "ReloadStatuses", kind, old->second, now);
    consentStatusChanged_.Raise(kind, now);
  }
}

ConsentStatus ConsentService::GetConsentStatus(ConsentType consentType) const {
  // A status belongs to one kind, so a combined mask has no single answer and gives Unknown with a
  // warning.
  if (!IsSingleConsentType(consentType)) {
    Log::WarningFormat(kBitmaskWarning, kService, "GetConsentStatus", "consentType");
    return ConsentStatus::Unknown;
  }
  return consentStatusController_ ? consentStatusController_->GetConsentStatus(consentType) : ConsentStatus::Unknown;
}

// Takes a mask, unlike GetConsentStatus, and gives each kind in it the same status. It neither
// raises the service's event nor calls SaveConsentStatuses itself, as ApplyConsentStatusChange
// does.
void ConsentService::SetConsentStatus(ConsentType consentTypes, ConsentStatus status) {
  if (!consentStatusController_) return;
  for (ConsentType kind : kSingleConsentTypes) {
    if (HasAny(consentTypes, kind)) consentStatusController_->SetConsentStatus(kind, status);
  }
}

}  // namespace Velmora::Privacy
