#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"

namespace Velmora {

// The contract every framework module fulfils: created at start-up, initialised once in dependency
// order, deinitialised in reverse order at shut-down.
class ICoreServiceBase {
 public:
  virtual ~ICoreServiceBase() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

// Marks a class as a service; only such classes are considered by start-up.
class ICoreService : public virtual ICoreServiceBase {};

// A service whose initialisation finishes later and is reported through its events.
class IAsyncCoreService : public virtual ICoreServiceBase {
 public:
  virtual Engine::Event<>& WillInitialize() = 0;
  virtual Engine::Event<>& InitializationSucceeded() = 0;
  virtual Engine::Event<>& InitializationFailed() = 0;
  virtual Engine::Event<>& WillDeinitialize() = 0;
  virtual Engine::Event<>& Deinitialized() = 0;
};

// A synchronous service: successfully initialised exactly when IsInitialized is true after Initialize.
class CoreService : public virtual ICoreService {
 public:
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() final;
  void Deinitialize() final;

 protected:
  virtual void OnInitialize() = 0;
  virtual void OnDeinitialize() = 0;
  void SetInitialized(bool value) { isInitialized_ = value; }

 private:
  bool isInitialized_ = false;
};

// An asynchronous service: its work reports through a callback, and the base raises the events.
class AsyncCoreService : public virtual ICoreService, public virtual IAsyncCoreService {
 public:
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() final;
  void Deinitialize() final;

  Engine::Event<>& WillInitialize() override { return willInitialize_; }
  Engine::Event<>& InitializationSucceeded() override { return initializationSucceeded_; }
  Engine::Event<>& InitializationFailed() override { return initializationFailed_; }
  Engine::Event<>& WillDeinitialize() override { return willDeinitialize_; }
  Engine::Event<>& Deinitialized() override { return deinitialized_; }

 protected:
  virtual void OnInitialize(std::function<void(bool)> done) = 0;
  virtual void OnDeinitialize(std::function<void()> done) = 0;

  void OnInitializationFinished(bool result);
  void OnDeinitialized();

 private:
  bool isInitialized_ = false;
  Engine::Event<> willInitialize_;
  Engine::Event<> initializationSucceeded_;
  Engine::Event<> initializationFailed_;
  Engine::Event<> willDeinitialize_;
  Engine::Event<> deinitialized_;
};

// The full dotted name of a service's run-time type, as the warnings below and the configuration name it.
std::string ServiceTypeName(const ICoreServiceBase& service);

}  // namespace Velmora
