/*
 * Loads a random identifier from a small text file, or makes one and stores it there. LoadOrCreate
 * drives the rest under one process-wide lock: ReadSmallFile fetches the text, Trimmed and IsValid
 * judge it, and Generate with WritePrivateFile supplies a new one when the file is absent or was
 * moved aside. A new identifier is written to a temporary file and renamed into place before it is
 * returned, so a failed write gives an error and not an identifier that would be lost.
 */
#include "platform/desktop/identifier_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>

#include "engine/core/console.h"
#include "engine/storage/kept_aside.h"

namespace Platform {
namespace {

constexpr std::size_t kVisibleCharacters = 4;
// Far more than any identifier with its line end: a larger file is not one of ours.
constexpr std::size_t kMostBytesRead = 256;
constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

// One mutex for the whole process, whatever the path, because separate IdentifierFile objects may
// name the same file.
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false (errno set) when the data did not make it.
  bool Close() {
    // The number is forgotten before closing, so the destructor does not close it again; by then
    // it could belong to another file opened elsewhere.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Up to kMostBytesRead + 1 bytes of the file; none with `error` set when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, int& error) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    error = errno;
    return std::nullopt;
  }
  // A file an earlier run wrote with the default permissions is narrowed to its user.
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::fchmod(file.get(), kPrivate);
  }
  std::string text;
  char buffer[kMostBytesRead + 1];
  while (text.size() <= kMostBytesRead) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

bool WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivate));
  if (file.get() < 0) return false;
  // The mode given to open applies only to a file it creates.
  if (::fchmod(file.get(), kPrivate) != 0) return false;
  std::size_t written = 0;
  // write may take only part of the text, so the loop goes on from the first byte not yet written.
  while (written < text.size()) {
    const ssize_t n = ::write(file.get(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  // Success needs fsync and close to succeed too, since a write error may be reported only there.
  return ::fsync(file.get()) == 0 && file.Close();
}

std::string ErrnoText(int code) { return std::generic_category().message(code); }

}  // namespace

std::string MaskIdentifier(std::string_view identifier) {
  if (identifier.empty()) return "(empty)";
  // At most half is shown, so short text is not given away: 6 characters leave 3 visible and 3
  // starred, while 32 leave 4 visible and 28 starred.
  const auto visible = std::min(kVisibleCharacters, identifier.size() / 2);
  return std::string(identifier.substr(0, visible)) + std::string(identifier.size() - visible, '*');
}

bool IdentifierFile::IsValid(std::string_view text, Format format) {
  if (format == Format::Hex32) {
    if (text.size() != 32) return false;
    for (const char c : text) {
      if (!IsHex(c)) return false;
    }
    return true;
  }
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23. Upper-case digits are
    // rejected, and the version and variant digits are not checked.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !IsHex(text[i])) return false;
  }
  return true;
}

std::string IdentifierFile::Generate(Format format) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::uniform_int_distribution<int> digit(0, 15);
  std::string text;
  for (int i = 0; i < 32; ++i) text += kDigits[digit(generator)];
  if (format == Format::Hex32) return text;
  // Version 4, variant 10xx: the form every reader of advertising identifiers expects.
  text[12] = '4';
  // Keeps the two low bits and adds 8, which gives 8, 9, a or b: a drawn 14 becomes 2, then index
  // 10, the digit a.
  text[16] = kDigits[8 + (digit(generator) & 3)];
  return text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
         text.substr(20);
}

IdentifierFile::Result IdentifierFile::LoadOrCreate() const {
  // Held from the existence check to the rename, so two threads finding no file cannot each make a
  // different identifier.
  std::lock_guard lock(FileMutex());
  const auto name = path_.filename().string();
  auto fail = [&](std::string message) -> Result {
    Engine::Console::Error(message);
    return {{}, std::move(message)};
  };
  if (Engine::PathExists(path_)) {
    int readError = 0;
    const auto text = ReadSmallFile(path_, readError);
    // A file that cannot be read may well hold the identifier: it is never replaced.
    if (!text) {
      return fail("Cannot read the identifier file " + path_.string() + ": " + ErrnoText(readError) +
                  "; it is left as it is");
    }
    auto kept = Trimmed(*text);
    if (IsValid(kept, format_)) return {std::move(kept), {}};
    std::string problem;
    // Must succeed before a new identifier is made, because the rename below would overwrite the
    // old file.
    const auto aside = Engine::KeepAside(path_, problem);
    if (!aside) {
      return fail("Identifier file " + name + " does not hold a valid identifier and cannot be kept aside (" + problem +
                  "); it is left as it is");
    }
    Engine::Console::Warning("Identifier file " + name + " does not hold a valid identifier; kept it as " +
                             aside->filename().string() + " and made a new one");
  }
  auto made = Generate(format_);
  std::error_code error;
  std::filesystem::create_directories(path_.parent_path(), error);
  // The temporary lies in the target's folder, so the rename replaces the file in one step instead
  // of leaving a partly written one.
  auto temporary = path_;
  temporary += ".tmp";
  if (!WritePrivateFile(temporary, made + "\n")) {
    // Saved first, because removing the temporary can change errno.
    const int code = errno;
    std::filesystem::remove(temporary, error);
    return fail("Cannot write " + path_.string() + ": " + ErrnoText(code));
  }
  std::filesystem::rename(temporary, path_, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return fail("Cannot write " + path_.string() + ": " + error.message());
  }
  return {std::move(made), {}};
}

}  // namespace Platform
