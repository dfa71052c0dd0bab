/*
 * Turns the system's tracking answer into a consent result, and has the identifier service read
 * the switch again before it reports back.
 */
#include "framework/privacy/advertising_identifier_consent_view.h"

#include <algorithm>

#include "framework/core/core.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "platform/privacy/tracking_question.h"

namespace Velmora::Privacy {

::Engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show(const std::vector<ConsentState>& states) {
  const bool unsettled = std::any_of(states.begin(), states.end(), [](const ConsentState& state) {
    return state.consentType == ConsentType::AdvertisingIdentifier && state.consentStatus == ConsentStatus::Unknown;
  });
  // An empty list, or one without an unknown advertising-identifier state, comes back as it is and
  // no question is asked.
  if (!unsettled) return ::Engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(states));

  ::Engine::TaskSource<ConsentViewResult> done;
  ::Platform::TrackingQuestions::System().Ask([done, states](::Platform::TrackingAnswer answer) mutable {
    // The lambda holds its own copy of the states, since the caller's vector may be gone when the
    // player answers.
    std::vector<ConsentState> answered = states;
    for (ConsentState& state : answered) {
      if (state.consentType != ConsentType::AdvertisingIdentifier) continue;
      // Any answer other than Allowed counts as Denied, so the state never leaves here as Unknown.
      state.consentStatus = answer == ::Platform::TrackingAnswer::Allowed ? ConsentStatus::Granted : ConsentStatus::Denied;
    }
    // The answer set the system's switch: the identifier service reads it again, so the status the
    // consent service reports is the system's before the view completes.
    auto identifiers = ::Velmora::Core::GetService<IAdvertisingIdService>();
    if (!identifiers) {
      done.SetResult(ConsentViewResult(std::move(answered)));
      return;
    }
    // Only the moment of completion matters: the info is ignored, and a timed-out read completes
    // the view as well.
    identifiers->GetAdvertisingIdInfoAsync().Then([done, answered = std::move(answered)](const auto&) mutable {
      done.SetResult(ConsentViewResult(std::move(answered)));
    });
  });
  return done.GetTask();
}

}  // namespace Velmora::Privacy
