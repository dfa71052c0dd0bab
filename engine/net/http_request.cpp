/*
 * Builds requests for the common cases and picks the body limit for a request that names none.
 */
#include "engine/net/http_request.h"

namespace Engine {

std::uint64_t HttpRequest::BodyLimit() const {
  // Presence decides, not the value, so an explicit limit of 0 counts. Without one, a set
  // downloadPath gives 1 GiB and an answer in memory 16 MiB.
  if (maxBodyBytes) return *maxBodyBytes;
  return downloadPath ? kDefaultMaxDownloadBytes : kDefaultMaxBodyBytes;
}

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.headers.Set("Content-Type", std::move(contentType));
  return request;
}

HttpRequest HttpRequest::Download(std::string url, std::filesystem::path destination) {
  HttpRequest request;
  request.url = std::move(url);
  request.downloadPath = std::move(destination);
  return request;
}

}  // namespace Engine
