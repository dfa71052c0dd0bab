/*
 * Answers from the state that copies of a request share; a handler added after completion runs
 * inside OnCompleted itself, before that call returns.
 */
#include "engine/resources/resource_request.h"

#include "engine/resources/text_bytes.h"

namespace Engine {

float ResourceRequest::Progress() const { return state_->done ? 1.0f : state_->progress.load(); }

std::optional<std::string> ResourceRequest::Text() const {
  if (!state_->bytes) return std::nullopt;
  return TextFromBytes(*state_->bytes);
}

void ResourceRequest::OnCompleted(CompletedEvent::Handler handler) {
  if (state_->done) {
    handler(*this);
  } else {
    state_->completed.Add(std::move(handler));
  }
}

}  // namespace Engine
