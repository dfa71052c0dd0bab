/*
 * Asks Android's package manager, through the native bridge, for the promoted app's launch intent
 * and allows the ad only when there is none.
 */
#include "framework/crosspromo/queues/local_ad_filter.h"

#include <exception>

#include "platform/native/native_class.h"
#include "platform/native/native_object.h"

namespace Velmora::CrossPromo {

bool LocalAdFilter::CanShowAd(const AdFilterArgs& args) {
  try {
    const auto activityClass = Platform::NativeClass::Find(kActivityClass);
    if (!activityClass) return true;
    const auto activity = activityClass->CallStaticObject(kCurrentActivityMethod);
    const auto manager = std::get<Platform::NativeObjectPtr>(activity->Call(kPackageManagerMethod));
    if (!manager) return true;
    const Platform::NativeValue intent = manager->Call(kLaunchIntentMethod, {args.bundleId});
    // An empty value means there is no launch intent, so the ad may be shown; any other value
    // refuses it.
    return std::holds_alternative<std::monostate>(intent);
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace Velmora::CrossPromo
