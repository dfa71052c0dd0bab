/*
 * Turns a broken engine rule into one line on standard error and then aborts; the two specific
 * reports build their text and end in CheckFailed.
 */
#include "engine/core/checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine::detail {

namespace {
constexpr std::string_view kEmptyRef = " dereferenced while empty: its object was destroyed or never set";
constexpr std::string_view kOffMainThread = " off the main thread; post it with PostToMainThread";
constexpr std::string_view kTypeMarker = "T = ";

// "... Engine::Ref<T>::Checked() const [with T = Game::Car::CarObject]" -> "Game::Car::CarObject"
std::string_view TypeFromSignature(std::string_view signature) {
  const auto start = signature.find(kTypeMarker);
  // Without the marker the whole signature is reported, which still names the type in some form.
  if (start == std::string_view::npos) return signature;
  auto type = signature.substr(start + kTypeMarker.size());
  // A semicolon ends the type when more bindings follow, a bracket when it is the last: "T = A; U
  // = B]" gives "A".
  const auto end = type.find_first_of(";]");
  return end == std::string_view::npos ? type : type.substr(0, end);
}
}  // namespace

void CheckFailed(std::string_view message) {
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

void EmptyRefDereferenced(std::string_view signature) {
  CheckFailed("Engine::Ref<" + std::string(TypeFromSignature(signature)) + ">" + std::string(kEmptyRef));
}

void OffMainThread(std::string_view what) { CheckFailed(std::string(what) + std::string(kOffMainThread)); }

}  // namespace Engine::detail
