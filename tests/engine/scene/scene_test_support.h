/*
 * Gives scene tests a world of their own and a component that makes the order of lifecycle calls
 * visible. A test hands the fixture's journal to its Recorders, the world calls them, and each
 * call appends a line, so one vector shows the order across objects. Counters and callbacks let a
 * test count calls or act in the middle of one.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/scene/application.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "tests/engine/core/log_capture.h"

namespace Engine::Testing {

// A fresh world per test, with console entries captured instead of printed.
class WorldTest : public ::testing::Test {
 protected:
  int CountLogs(LogKind kind) const { return static_cast<int>(logs_.Count(kind)); }
  bool Logged(LogKind kind, const std::string& part) const { return logs_.Contains(kind, part); }

  // Declared before the world so that what its shut-down logs or journals is still caught.
  LogCapture logs_;
  std::vector<std::string> journal;
  World world_;
};

// Writes every lifecycle call as "name:Call" into a shared journal.
class Recorder : public Behaviour {
 public:
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  // A copy writes to the same journal under the same label, and takes over counters and callbacks,
  // until SetLabel tells the two apart.
  Recorder(const Recorder&) = default;

  int updates = 0;
  int lateUpdates = 0;
  int fixedUpdates = 0;
  // Called after the counter and the journal line, so it sees the current update already counted.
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
  // Not owned. Null turns the notes off while the counters go on; otherwise it must outlive the
  // component, whose OnDestroy still writes to it.
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace Engine::Testing
