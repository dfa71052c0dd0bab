/*
 * Keeps records in memory under one mutex and hands their file lines to a worker thread that is
 * made on first use.
 */
#include "platform/desktop/record_keeper.h"

#include "engine/core/app_paths.h"
#include "platform/desktop/json_lines_file.h"

namespace Platform {

void RecordKeeper::Keep(PluginRecord record) {
  const bool write = record.written;
  auto line = record.ToJson();
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
  if (!write) return;
  // Posted while the lock is still held, so the lines reach the file in the order of the records.
  Worker().Post([path = Engine::AppPaths::PersistentDataPath() / fileName_, line = std::move(line)] {
    AppendJsonLine(path, line);
  });
}

std::vector<PluginRecord> RecordKeeper::Records() {
  std::lock_guard lock(mutex_);
  return records_;
}

void RecordKeeper::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  Worker().Post(std::move(work));
}

void RecordKeeper::Flush() {
  PluginWorker* worker = nullptr;
  {
    std::lock_guard lock(mutex_);
    worker = worker_.get();
  }
  if (worker != nullptr) worker->Flush();
}

void RecordKeeper::Reset() {
  // Declared before the lock, so the worker is destroyed only after the mutex is free again.
  std::unique_ptr<PluginWorker> worker;
  {
    std::lock_guard lock(mutex_);
    worker = std::move(worker_);
    records_.clear();
  }
}

PluginWorker& RecordKeeper::Worker() {
  if (!worker_) worker_ = std::make_unique<PluginWorker>(workerName_);
  return *worker_;
}

}  // namespace Platform
