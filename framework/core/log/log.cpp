/*
 * Makes the single logger on first use and forwards the static calls to it. Each call goes through
 * Instance and copes with null, which it returns while the logger is being constructed: writes and
 * changes are then skipped, and questions are answered with false.
 */
#include "framework/core/log/log.h"

#include <atomic>
#include <mutex>

#include "framework/core/log/logger.h"

namespace Velmora {

namespace {
// The pointer is the fast path for reads; the mutex is taken only until the logger exists.
std::atomic<FilteredLogger::Logger*> instance{nullptr};
std::atomic<bool> constructing{false};
std::mutex creation;
}  // namespace

FilteredLogger::Logger* Log::Instance() {
  if (auto* logger = instance.load(std::memory_order_acquire)) return logger;
  // A message logged while the logger makes itself (by a loader, say) is dropped rather than
  // waiting on a creation that is waiting on it.
  if (constructing.load()) return nullptr;
  // Two threads may both find the flag down before either starts. The second waits here and then
  // finds the finished logger in the check below, so a second one is not made.
  std::lock_guard lock(creation);
  if (auto* logger = instance.load()) return logger;
  // The flag must be up before the constructor runs, since a nested call on this thread would
  // otherwise lock the same non-recursive mutex again.
  constructing.store(true);
  // Never destroyed: threads and static destructors may log until the process ends.
  auto* logger = new FilteredLogger::Logger();
  // The release store pairs with the acquire load at the top, so a thread that sees the pointer
  // also sees a fully built logger. It comes before the flag is lowered, so whoever then finds the
  // flag down also finds the logger.
  instance.store(logger, std::memory_order_release);
  constructing.store(false);
  return logger;
}

void Log::Write(std::string_view message, std::uint32_t priority, Severity severity, const ::Engine::Object* context,
                const Location& at) {
  if (auto* logger = Instance()) logger->Log(message, priority, severity, context, FilteredLogger::CallSite(at));
}

void Log::Write(const MessageBuilder& builder, std::uint32_t priority, Severity severity,
                const ::Engine::Object* context, const Location& at) {
  if (auto* logger = Instance()) logger->Log(builder, priority, severity, context, FilteredLogger::CallSite(at));
}

void Log::Write(const FilteredLogger::MessageArgs& message, std::uint32_t priority, Severity severity,
                const ::Engine::Object* context, const Location& at) {
  if (auto* logger = Instance()) logger->LogFormat(message, priority, severity, context, FilteredLogger::CallSite(at));
}

// False here can mean a filter refused the severity or that the logger is still being made.
bool Log::CanDisplayLog(Severity severity) {
  auto* logger = Instance();
  return logger != nullptr && logger->CanDisplayLog(severity);
}
bool Log::CanDisplayLog(std::uint32_t priority, Severity severity) {
  auto* logger = Instance();
  return logger != nullptr && logger->CanDisplayLog(priority, severity);
}
bool Log::CanDisplayLog(const ConfigPointer& config, Severity severity) {
  auto* logger = Instance();
  return logger != nullptr && logger->CanDisplayLog(config, severity);
}
bool Log::CanDisplayLog(const ConfigPointer& config, std::uint32_t priority, Severity severity) {
  auto* logger = Instance();
  return logger != nullptr && logger->CanDisplayLog(config, priority, severity);
}

void Log::AddConfig(ConfigPointer config) {
  if (auto* logger = Instance()) logger->AddConfig(std::move(config));
}
void Log::RemoveConfig(const ConfigPointer& config) {
  if (auto* logger = Instance()) logger->RemoveConfig(config);
}
bool Log::AutogenerateCategories() {
  auto* logger = Instance();
  return logger != nullptr && logger->AutogenerateCategories();
}
void Log::SetAutogenerateCategories(bool value) {
  if (auto* logger = Instance()) logger->SetAutogenerateCategories(value);
}
bool Log::IsCreated() { return !constructing.load(); }

}  // namespace Velmora
