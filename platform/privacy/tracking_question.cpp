/*
 * Answers requests for the system's tracking question with the desktop instance.
 */
#include "platform/privacy/tracking_question.h"

#include "platform/desktop/desktop_tracking_question.h"

namespace Platform {

ITrackingQuestion& TrackingQuestions::System() { return DesktopTrackingQuestion::Instance(); }

}  // namespace Platform
