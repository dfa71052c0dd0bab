#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/scene/application.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Engine::Testing {

// A fresh world per test, with console entries captured instead of printed.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    Console::SetEcho(false);
    Console::LogMessageReceived() += logHandler_;
  }
  ~WorldTest() override { Console::LogMessageReceived() -= logHandler_; }

  int CountLogs(LogKind kind) const {
    int count = 0;
    for (const auto& entry : logs_) count += entry.kind == kind ? 1 : 0;
    return count;
  }
  bool Logged(LogKind kind, const std::string& part) const {
    for (const auto& entry : logs_) {
      if (entry.kind == kind && entry.message.find(part) != std::string::npos) return true;
    }
    return false;
  }

  struct Entry {
    std::string message;
    LogKind kind;
  };
  std::vector<Entry> logs_;
  // Declared before the world so that callbacks during its shut-down still find it.
  std::vector<std::string> journal;
  Console::MessageEvent::Handler logHandler_{
      [this](const std::string& message, const std::string&, LogKind kind) { logs_.push_back({message, kind}); }};
  World world_;
};

// Writes every lifecycle call as "name:Call" into a shared journal.
class Recorder : public Behaviour {
 public:
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  Recorder(const Recorder&) = default;

  int updates = 0;
  int lateUpdates = 0;
  int fixedUpdates = 0;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onAwake;

  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    ++lateUpdates;
    Note("LateUpdate");
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate");
  }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause:true" : "Pause:false"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus:true" : "Focus:false"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const std::string& call) {
    if (journal_ != nullptr) journal_->push_back(label_ + ":" + call);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace Engine::Testing
