#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/plugin_record.h"
#include "platform/desktop/plugin_worker.h"

namespace Platform {

// The shared part of the recording plug-ins: the in-memory record, the file appends and the
// plug-in's own thread. Records are kept at the call, in call order; files are written on the thread.
class RecordKeeper {
 public:
  RecordKeeper(std::string workerName, std::string fileName)
      : workerName_(std::move(workerName)), fileName_(std::move(fileName)) {}

  void Keep(PluginRecord record);
  std::vector<PluginRecord> Records();

  // Runs `work` on the plug-in's thread after the appends posted before it.
  void Post(std::function<void()> work);
  void Flush();
  void Reset();

 private:
  PluginWorker& Worker();

  std::string workerName_;
  std::string fileName_;
  std::mutex mutex_;
  std::vector<PluginRecord> records_;
  std::unique_ptr<PluginWorker> worker_;
};

}  // namespace Platform
