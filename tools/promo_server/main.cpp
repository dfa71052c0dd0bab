// promo-server: the promotional-ad server to run the game against on this machine.
//
//   promo-server [--port N] [--creatives DIR] [--hours-ahead H]
//
// Listens on 127.0.0.1 only; answers "api/queue" and "api/event" and serves the sample creatives,
// click redirects and impression addresses, and the garage's server-time page "date.php", whose
// clock runs H hours ahead of this machine's. Ctrl-C ends it.

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/promo_server/promo_server_core.h"

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr int kDefaultPort = 8787;

httplib::Server* running = nullptr;

void Stop(int) {
  if (running != nullptr) running->stop();
}

int Usage(const char* problem) {
  std::fprintf(stderr, "promo-server: %s\nusage: promo-server [--port N] [--creatives DIR] [--hours-ahead H]\n", problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = kDefaultPort;
  std::string creatives = PROMO_SERVER_CREATIVES_DIR;
  long hoursAhead = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--port" || argument == "--creatives" || argument == "--hours-ahead") && i + 1 >= argc) {
      return Usage("a value is missing");
    }
    if (argument == "--port") {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || value < 1 || value > 65535) return Usage("--port takes a port number");
      port = static_cast<int>(value);
    } else if (argument == "--hours-ahead") {
      char* end = nullptr;
      hoursAhead = std::strtol(argv[++i], &end, 10);
      // Within a century either way, so that the clock stays a four-digit year.
      if (end == argv[i] || *end != '\0' || hoursAhead < -876000 || hoursAhead > 876000) {
        return Usage("--hours-ahead takes a whole number of hours");
      }
    } else if (argument == "--creatives") {
      creatives = argv[++i];
    } else {
      return Usage("unknown argument");
    }
  }
  std::string error;
  auto catalogue = PromoServer::Catalogue::Load(creatives, error);
  if (!catalogue) {
    std::fprintf(stderr, "promo-server: %s\n", error.c_str());
    return 1;
  }
  PromoServer::PromoServerCore core(std::move(*catalogue));
  core.SetClockOffset(std::chrono::hours(hoursAhead));
  httplib::Server server;
  const auto handle = [&core, port](const httplib::Request& request, httplib::Response& response) {
    const std::string base = "http://" + std::string(kHost) + ":" + std::to_string(port);
    const PromoServer::Response answer = core.Handle({request.method, request.path, request.body}, base);
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    response.set_content(answer.body, answer.contentType);
    std::printf("%s %s -> %d\n", request.method.c_str(), request.path.c_str(), answer.status);
    std::fflush(stdout);
  };
  server.Get(".*", handle);
  server.Post(".*", handle);
  running = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  if (!server.bind_to_port(kHost, port)) {
    std::fprintf(stderr, "promo-server: cannot listen on %s:%d\n", kHost, port);
    return 1;
  }
  std::printf("promo-server: serving %s on http://%s:%d/\n", creatives.c_str(), kHost, port);
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
