/*
 * Decides whether a reported programming error is thrown or only announced, following a live
 * configuration value. Initialize() stores the diagnostics tree and subscribes to its changes;
 * Watch() then finds the property and subscribes to its value. Both paths end in one cached flag,
 * so ThrowExceptions() needs no lookup. Deinitialize() drops the subscriptions and returns to
 * logging only.
 */
#include "framework/core/exceptions/exceptions.h"

#include <algorithm>
#include <cctype>

#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "framework/core/properties/property_tree.h"

namespace Velmora {

namespace {
constexpr std::string_view kDefaultThrowExceptions = "true";

struct State {
  bool throwExceptions = false;
  std::shared_ptr<PropertyTree> diagnostics;
  PropertyPtr watched;
  Engine::Connection valueConnection;
  Engine::Connection treeConnection;
  Engine::Event<const std::exception&> wouldThrow;
};

State& GetState() {
  static State state;
  // The diagnostics node watched belongs to the run's configuration.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (Engine::RunState::Add("Velmora.Exceptions", &Exceptions::Deinitialize), true);
  return state;
}

// Ignores case but nothing else: "True" counts as true, while "1" or " true" does not.
bool IsTrue(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value == "true";
}

// The property may be added or removed by a patch after start-up; each time the tree's entries
// change, the watch moves to whatever property now stands at the key.
void Watch() {
  State& state = GetState();
  PropertyPtr current = state.diagnostics ? state.diagnostics->GetProperty(Exceptions::kThrowExceptionsKey) : nullptr;
  if (!current) current = std::make_shared<TextProperty>(std::string(kDefaultThrowExceptions));
  // An unchanged property keeps its subscription.
  if (current != state.watched || !state.valueConnection.Connected()) {
    state.watched = current;
    state.valueConnection = current->ValueChanged.Connect([](const std::string& value) {
      GetState().throwExceptions = IsTrue(value);
    });
  }
  state.throwExceptions = IsTrue(current->Value());
}
}  // namespace

void Exceptions::Initialize(std::shared_ptr<PropertyTree> diagnostics) {
  // Drops the previous tree first, so a repeated call leaves only one being followed.
  Deinitialize();
  State& state = GetState();
  state.diagnostics = std::move(diagnostics);
  if (state.diagnostics) state.treeConnection = state.diagnostics->ObjectChanged.Connect([] { Watch(); });
  Watch();
}

void Exceptions::Deinitialize() {
  State& state = GetState();
  state.valueConnection.Disconnect();
  state.treeConnection.Disconnect();
  state.watched.reset();
  state.diagnostics.reset();
  // The listeners of WouldThrow() are kept; only the configuration is let go.
  state.throwExceptions = false;
}

bool Exceptions::ThrowExceptions() { return GetState().throwExceptions; }

Engine::Event<const std::exception&>& Exceptions::WouldThrow() { return GetState().wouldThrow; }

void Exceptions::Report(const std::exception& exception) {
  GetState().wouldThrow.Raise(exception);
  Engine::Console::Error(std::string(kNotThrownMessage) + exception.what());
}

}  // namespace Velmora
