/*
 * Runs the game as a process, from the arguments to the exit status. Usage errors and the help
 * text are dealt with before any log, signal handler or window exists. A real run then nests its
 * lifetimes: the log and signal handlers surround the window, and the window surrounds the game
 * session. Failures in the run are logged and become an exit status, and the shared workers are
 * shut down on both the normal and the exception path.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/quit_signals.h"
#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/log_file.h"
#include "engine/core/worker_pool.h"
#include "engine/render/renderer.h"
#include "engine/window/main_loop.h"
#include "engine/window/window.h"
#include "framework/core/build_info/build_stamp.h"

namespace {

// Scripts can rely on these values, which kUsage documents.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The file whose presence says the resources folder is the game's.
constexpr const char* kResourceMarker = "Core/config.json";

// One line on the console (and in the log) that says why the run fails; the caller exits with 1.
int Failure(const std::string& reason) {
  Engine::Console::Log(Engine::LogKind::Error, "app", "rope-duel: " + reason);
  return kExitFailure;
}

// Puts a space before each argument, so the result can follow "arguments:" directly: "arguments:
// --frames 10".
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const auto& argument : arguments) joined += " " + argument;
  return joined;
}

// Keeps the log file for the run and says where it is.
class RunLog {
 public:
  // The file is attached to the console before the first message, so that the log opens with the
  // version and arguments. When no file could be opened, the line just leaves out the path.
  explicit RunLog(const std::vector<std::string>& arguments) {
    file_ = Engine::LogFile::Open(Engine::AppPaths::StatePath());
    Engine::Console::SetLogFile(file_);
    std::string line = std::string("Rope Duel ") + std::string(Velmora::BuildStamp::kVersion) + " (build " +
                       std::to_string(Velmora::BuildStamp::kBuildNumber) + "), arguments:" +
                       (arguments.empty() ? std::string(" none") : JoinArguments(arguments));
    if (file_) line += "; log: " + file_->Path().string();
    Engine::Console::Info(line);
  }
  ~RunLog() { Engine::Console::SetLogFile(nullptr); }
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

 private:
  std::shared_ptr<Engine::LogFile> file_;
};

// Returns the reason for failing, or nothing when the marker file is found. The error_code
// overload makes an unreadable path count as missing instead of throwing.
std::optional<std::string> MissingResources() {
  const auto folder = Engine::AppPaths::DataPath();
  std::error_code error;
  if (std::filesystem::is_regular_file(folder / kResourceMarker, error)) {
    Engine::Console::Info("Resources: " + folder.string());
    return std::nullopt;
  }
  return "the game's resources are missing: there is no " + (folder / kResourceMarker).string() + "; set " +
         Engine::AppPaths::kResourcesDirVariable + " to the folder that holds them (share/rope-duel of the install)";
}

// Returns null on failure, with a sentence for the player in `failure`; on success `failure` is
// left untouched.
std::unique_ptr<Engine::Window> OpenWindow(std::string& failure) {
  Engine::Window::OpenFailure why;
  auto window = Engine::Window::Open({}, &why);
  if (window) return window;
  if (why.reason == Engine::Window::OpenFailure::Reason::NoDisplay) {
    failure = "there is no display for the game's window (" + why.detail + "); run with --headless to play without one";
  } else {
    failure = "the window cannot open: " + why.detail;
  }
  return nullptr;
}

int RunGame(const RopeDuel::CommandLine& options) {
  if (auto missing = MissingResources()) return Failure(*missing);

  std::unique_ptr<Engine::Window> window;
  if (!options.headless) {
    std::string failure;
    window = OpenWindow(failure);
    if (!window) return Failure(failure);
  }

  // Declared outside the session's block because the outcome is reported after the shut-down.
  bool screenshotFailed = false;
  std::int64_t frames = 0;
  {
    // The block destroys the session before the window is reset. The order matters: the session's
    // destructor lets go of the renderer, whose OpenGL context belongs to the window. Headless,
    // the pointer is null and the session runs without a window.
    RopeDuel::GameSession session(window.get());
    if (!session.RendererStarted()) return Failure("the OpenGL renderer cannot start in the window");
    session.Start();
    Engine::MainLoopOptions loop{
        .frames = options.frames,
        .paced = !options.unpaced,
        .stopRequested = [] { return RopeDuel::QuitSignals::Received() != 0; },
        .lastFrame =
            [&] {
              // Captures while the session and its renderer still exist, and keeps the result for
              // the exit status.
              if (options.screenshot) screenshotFailed = !Engine::Renderer::CaptureFrame(*options.screenshot);
            },
    };
    frames = Engine::RunMainLoop(session.World(), window.get(), loop);
  }
  window.reset();

  std::string ending = "Shut down after " + std::to_string(frames) + " frames";
  if (const int signal = RopeDuel::QuitSignals::Received()) {
    ending += std::string(" on ") + RopeDuel::QuitSignals::Name(signal);
  }
  Engine::Console::Info(ending);
  // The game has ended normally here, yet a screenshot that was asked for and not written still
  // makes the exit status 1.
  if (screenshotFailed) return Failure("the screenshot could not be written to " + options.screenshot->string());
  if (options.screenshot) Engine::Console::Info("Screenshot written to " + options.screenshot->string());
  return kExitSuccess;
}

int Run(const RopeDuel::CommandLine& options, const std::vector<std::string>& arguments) {
  // Must come before RunLog, which opens its file under the state path that this setting moves.
  if (options.dataDirectory) Engine::AppPaths::SetDataDirectory(options.dataDirectory);
  // Declared before the log, so the handlers are in place while it opens and are restored after it
  // is detached.
  RopeDuel::QuitSignals signals;
  RunLog log(arguments);
  int code = kExitFailure;
  try {
    // An exception leaving RunGame has already destroyed the session and then the window by the
    // time the handler below logs it.
    code = RunGame(options);
  } catch (...) {
    Engine::Console::LogException(std::current_exception());
    code = Failure("stopped by an unexpected failure (logged above)");
  }
  // Whatever ended the run, the workers finish what they hold (file writes) before the process ends.
  Engine::WorkerPool::Shared().Shutdown();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name, as ParseCommandLine expects.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = RopeDuel::ParseCommandLine(arguments);
  if (auto* error = std::get_if<RopeDuel::CommandLineError>(&parsed)) {
    std::fprintf(stderr, "rope-duel: %s\n%s", error->message.c_str(), RopeDuel::kUsage);
    return kExitUsage;
  }
  const auto& options = std::get<RopeDuel::CommandLine>(parsed);
  if (options.showHelp) {
    std::fputs(RopeDuel::kUsage, stdout);
    return kExitSuccess;
  }
  return Run(options, arguments);
}
