#pragma once

#include <functional>

namespace Velmora {

// Created by start-up before any service, from the type "servicesFacade/remoteConfigHandlerTypeName"
// names. An awaitable handler can hold the services back until remote configuration arrived.
class IRemoteConfigHandler {
 public:
  virtual ~IRemoteConfigHandler() = default;
  virtual bool IsAwaitable() const = 0;
  // `configurationDownloaded` may be empty; it must be called on the main thread.
  virtual void Initialize(std::function<void()> configurationDownloaded) = 0;
  virtual void Deinitialize(std::function<void()> callback) = 0;
};

}  // namespace Velmora
