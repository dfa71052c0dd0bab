#include "framework/crosspromo/webview/android_callback_handler.h"

#include "platform/native/native_listener.h"
#include "framework/crosspromo/webview/web_view_contract.h"

namespace Velmora::CrossPromo {

namespace {
// Null texts arrive as null; the handlers read them as empty.
std::string TextAt(const Platform::NativeArgs& args, std::size_t index) {
  if (index >= args.size()) return {};
  if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
  return {};
}
}  // namespace

AndroidCallbackHandler::AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback)
    : callback_(std::move(callback)), listener_(Platform::NativeListener::Create(WebViewContract::kListenerInterface)) {
  // The proxy keeps its own copy of the callback: a handler replaced while its answer runs (a show
  // from inside an event) must not take the running callback with it.
  listener_->On(WebViewContract::kListenerCallback, [callback = callback_](const Platform::NativeArgs& args) {
    if (callback) callback(TextAt(args, 0), TextAt(args, 1), TextAt(args, 2));
  });
}

void AndroidCallbackHandler::OnAdEventReceived(const std::string& adId, const std::string& eventId,
                                               const std::string& data) const {
  if (callback_) callback_(adId, eventId, data);
}

}  // namespace Velmora::CrossPromo
