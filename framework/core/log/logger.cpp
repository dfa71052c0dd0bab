/*
 * Filters messages and hands the accepted ones to the configured outputs. The configuration lives
 * in a State that is not altered once published: logging threads load the current one and walk its
 * entries without a lock, while AddConfig and RemoveConfig copy it under the write mutex, change
 * the copy and publish that. Process turns a configuration into an entry with its output and
 * sorted rules, and Accepts applies such an entry to a message. One entry is chosen as the default
 * and answers display questions that name no configuration.
 */
#include "framework/core/log/logger.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "framework/core/log/default_output_config.h"
#include "framework/core/log/engine_console_output.h"

namespace Velmora::FilteredLogger {

namespace {
constexpr std::string_view kAlreadyLoaded = "You are trying to load already loaded config.";
constexpr std::string_view kDuplicatesStart = "Output config '";
constexpr std::string_view kDuplicatesMiddle = "' contains duplicate categories:\n";
constexpr std::string_view kDuplicatesEnd =
    "First found category will be used and duplicates will be removed. Remove duplicates from config to get rid of "
    "this warning.";

// Counts the dots plus one, so "Game" has depth 1 and "Game.Car" depth 2.
std::size_t Depth(const std::string& category) {
  return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}
}  // namespace

// The caller's categories, worked out at most once per message and only if some rule asks.
class Logger::CallCategories {
 public:
  explicit CallCategories(CallSite site) : site_(site) {}
  // The optional tells "not worked out yet" from "worked out and empty", so an unknown caller is
  // not parsed again for the next entry.
  const std::vector<std::string>& Get() {
    if (!categories_) categories_ = site_.Categories();
    return *categories_;
  }

 private:
  CallSite site_;
  std::optional<std::vector<std::string>> categories_;
};

Logger::Logger() : initializer_(*this) {
  auto state = std::make_shared<State>();
  std::vector<std::string> warnings;
  state->builtIn = Process(std::make_shared<Config::DefaultOutputConfig>(), {}, warnings);
  state->entries.push_back(state->builtIn);
  ChooseDefault(*state);
  state_.store(std::move(state));
  // Runs last because AddConfig and logging both dereference the current state, which must exist
  // by then.
  initializer_.Run();
}

std::shared_ptr<const Logger::State> Logger::Snapshot() const { return state_.load(); }

// Apart from the constructor, callers hold writeMutex_, or a concurrent change could be
// overwritten.
void Logger::Publish(std::shared_ptr<const State> state) { state_.store(std::move(state)); }

template <typename Produce>
void Logger::Deliver(std::uint32_t priority, Severity severity, const ::Engine::Object* context, CallSite site,
                     Produce&& produce) {
  // The snapshot is held for the whole loop, so a configuration removed meanwhile still receives
  // this message and its output stays alive.
  auto state = Snapshot();
  CallCategories categories(site);
  for (const Entry& entry : state->entries) {
    if (!Accepts(entry.get(), severity, priority, categories)) continue;
    // Runs once per accepting entry: a builder is called twice for two such outputs, and not at
    // all if none accepts.
    std::string text = produce();
    entry->output->LogAt(text, priority, severity, context, site);
  }
}

void Logger::Log(std::string_view message, std::uint32_t priority, Severity severity, const ::Engine::Object* context,
                 CallSite site) {
  Deliver(priority, severity, context, site, [&] { return std::string(message); });
}

void Logger::Log(const MessageBuilder& builder, std::uint32_t priority, Severity severity,
                 const ::Engine::Object* context, CallSite site) {
  // Calling an empty std::function would throw, so it yields an empty text instead.
  Deliver(priority, severity, context, site, [&] { return builder ? builder() : std::string(); });
}

void Logger::LogFormat(const MessageArgs& message, std::uint32_t priority, Severity severity,
                       const ::Engine::Object* context, CallSite site) {
  Deliver(priority, severity, context, site, [&] { return message.ToString(); });
}

bool Logger::Accepts(const OutputConfiguration* entry, Severity severity, std::uint32_t priority,
                     CallCategories& categories) const {
  if (entry == nullptr) return true;
  // This test comes first, so a category rule can narrow the entry's filter but not let through a
  // severity that it excludes.
  if (!Passes(entry->typeFilter, severity)) return false;
  if (entry->sortedCategories.empty()) return true;
  if (!AutogenerateCategories()) return true;
  const std::vector<std::string>& callCategories = categories.Get();
  if (callCategories.empty()) return true;
  // Rules are sorted deepest first and the first match decides. For a call from Game.Car.Drive, a
  // "Game.Car" rule that admits only warnings rejects an information message even if a "Game" rule
  // would admit it. The minimum priority is inclusive: with a minimum of 5, priority 5 passes and
  // 4 does not.
  for (const auto& rule : entry->sortedCategories) {
    if (std::find(callCategories.begin(), callCategories.end(), rule.category) != callCategories.end()) {
      return Passes(rule.logTypeFilter, severity) && priority >= rule.minimumPriority;
    }
  }
  return true;
}

bool Logger::CanDisplayLog(Severity severity) const { return CanDisplayLog(DefaultPriority, severity); }

bool Logger::CanDisplayLog(std::uint32_t priority, Severity severity) const {
  // An empty call site has no categories, so Accepts passes over the rules and the type filter
  // settles the answer.
  CallCategories none{CallSite{}};
  return Accepts(Snapshot()->defaultEntry.get(), severity, priority, none);
}

bool Logger::CanDisplayLog(const ConfigPointer& config, Severity severity) const {
  return CanDisplayLog(config, DefaultPriority, severity);
}

bool Logger::CanDisplayLog(const ConfigPointer& config, std::uint32_t priority, Severity severity) const {
  if (!config) return CanDisplayLog(priority, severity);
  std::vector<std::string> warnings;
  // Only the filter is asked for: no output is made for the question.
  Entry entry = Process(config, Snapshot()->entries, warnings, false);
  CallCategories none{CallSite{}};
  return Accepts(entry.get(), severity, priority, none);
}

// Warnings are collected for the caller instead of logged here, because AddConfig calls this with
// the write mutex held.
Logger::Entry Logger::Process(const ConfigPointer& config, const std::vector<Entry>& existing,
                              std::vector<std::string>& warnings, bool makeOutput) const {
  auto entry = std::make_shared<OutputConfiguration>();
  entry->config = config;
  entry->typeFilter = config->TypeFilter();
  LoggerOutputType type = config->OutputProviderType();
  for (const Entry& other : existing) {
    if (!makeOutput) break;
    // Configurations that name the same output type share one output object, so a second one for
    // the engine console reuses the existing instance.
    if (other->config->OutputProviderType() == type) {
      entry->output = other->output;
      break;
    }
  }
  if (makeOutput && !entry->output && type.create) entry->output = type.create();
  // Covers a type without a factory as well as a factory that returns null, so a delivered entry
  // has an output to call.
  if (makeOutput && !entry->output) entry->output = std::make_shared<Output::EngineConsoleOutput>();

  std::vector<Config::CategoryConfig> categories = config->Categories().value_or(std::vector<Config::CategoryConfig>{});
  // The sort must be stable: duplicates have equal depth, and keeping their order is what makes
  // the first one in the configuration win.
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return Depth(a.category) > Depth(b.category); });
  std::unordered_set<std::string> seen;
  std::vector<std::string> duplicates;
  for (const auto& rule : categories) {
    if (seen.insert(rule.category).second) {
      entry->sortedCategories.push_back(rule);
    } else if (std::find(duplicates.begin(), duplicates.end(), rule.category) == duplicates.end()) {
      duplicates.push_back(rule.category);
    }
  }
  if (!duplicates.empty()) {
    std::string warning = std::string(kDuplicatesStart) + config->TypeName() + std::string(kDuplicatesMiddle);
    for (const auto& name : duplicates) warning += name + "\n";
    warning += kDuplicatesEnd;
    warnings.push_back(std::move(warning));
  }
  return entry;
}

void Logger::ChooseDefault(State& state) {
  // The built-in entry is the default unless a listed configuration disables built-in output; the
  // first such entry then takes over.
  state.defaultEntry = state.builtIn;
  for (const Entry& entry : state.entries) {
    if (entry->config->DisableBuiltInOutput()) {
      state.defaultEntry = entry;
      return;
    }
  }
}

void Logger::AddConfig(ConfigPointer config) {
  if (!config) return;
  std::vector<std::string> warnings;
  {
    // Covers reading, copying and publishing, so two simultaneous additions cannot lose one
    // another's entry.
    std::lock_guard lock(writeMutex_);
    auto current = Snapshot();
    bool present = std::any_of(current->entries.begin(), current->entries.end(),
                               [&](const Entry& entry) { return entry->config == config; });
    if (present) {
      warnings.emplace_back(kAlreadyLoaded);
    } else {
      auto next = std::make_shared<State>(*current);
      Entry entry = Process(config, current->entries, warnings);
      // Drops the built-in entry from delivery only; state.builtIn still holds it, so RemoveConfig
      // can put it back.
      if (config->DisableBuiltInOutput()) std::erase(next->entries, next->builtIn);
      next->entries.push_back(std::move(entry));
      ChooseDefault(*next);
      Publish(std::move(next));
    }
  }
  // Logged after the mutex is released, so an output that itself changes the configurations does
  // not deadlock, and after publishing, so a newly added output can receive them.
  for (const auto& warning : warnings) Warn(warning);
}

void Logger::RemoveConfig(const ConfigPointer& config) {
  std::lock_guard lock(writeMutex_);
  auto current = Snapshot();
  auto found = std::find_if(current->entries.begin(), current->entries.end(),
                            [&](const Entry& entry) { return entry->config == config; });
  if (found == current->entries.end()) return;
  auto next = std::make_shared<State>(*current);
  // The copy has the same order, so the position found in the current list is valid in it.
  next->entries.erase(next->entries.begin() + (found - current->entries.begin()));
  bool stillDisabled = std::any_of(next->entries.begin(), next->entries.end(),
                                   [](const Entry& entry) { return entry->config->DisableBuiltInOutput(); });
  bool builtInListed = std::find(next->entries.begin(), next->entries.end(), next->builtIn) != next->entries.end();
  // The built-in entry returns when the last configuration that disabled it goes. If two disable
  // it, removing one changes nothing here and removing the other appends it again.
  if (config->DisableBuiltInOutput() && !stillDisabled && !builtInListed) next->entries.push_back(next->builtIn);
  ChooseDefault(*next);
  Publish(std::move(next));
}

std::shared_ptr<const Logger::OutputConfiguration> Logger::DefaultOutputConfiguration() const {
  return Snapshot()->defaultEntry;
}

std::vector<std::shared_ptr<const Logger::OutputConfiguration>> Logger::OutputConfigurations() const {
  return Snapshot()->entries;
}

// Passes through the normal filters, so an output that excludes warnings does not show it.
void Logger::Warn(const std::string& message) { Log(message, DefaultPriority, Severity::Warning); }

}  // namespace Velmora::FilteredLogger
