/*
 * Remembers the reporter constructed last and hands it out; both conversion updates leave
 * everything as it is.
 */
#include "sdk/ads/attribution/conversion_reporter.h"

namespace Tallwick::Zestplay {
namespace {
ConversionReporter* current = nullptr;
}

ConversionReporter* ConversionReporter::Instance() { return current; }

ConversionReporter::ConversionReporter() { current = this; }

ConversionReporter::~ConversionReporter() {
  // Destroying an older reporter must not unregister a newer one.
  if (current == this) current = nullptr;
}

void ConversionReporter::UpdateConversionValue(float) {
  if (!enabled) return;
}

void MidCoreConversionReporter::UpdateConversionValue(float) {}

}  // namespace Tallwick::Zestplay
