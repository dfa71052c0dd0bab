#include "platform/desktop/identifier_file.h"

#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/core/console.h"

namespace Platform {
namespace {

constexpr std::size_t kVisibleCharacters = 4;

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string MaskIdentifier(std::string_view identifier) {
  if (identifier.empty()) return "(empty)";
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
  text[16] = kDigits[8 + (digit(generator) & 3)];
  return text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
         text.substr(20);
}

IdentifierFile::Result IdentifierFile::LoadOrCreate() const {
  std::lock_guard lock(FileMutex());
  std::error_code error;
  if (std::filesystem::exists(path_, error)) {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto kept = Trimmed(text.str());
    if (in && IsValid(kept, format_)) return {std::move(kept), {}};
    Engine::Console::Warning("Identifier file " + path_.filename().string() +
                             " does not hold a valid identifier; a new one replaces it");
  }
  auto made = Generate(format_);
  std::filesystem::create_directories(path_.parent_path(), error);
  const auto temporary = path_.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << made << '\n';
    if (!out.flush()) {
      std::filesystem::remove(temporary, error);
      return {{}, "Cannot write " + path_.string()};
    }
  }
  std::filesystem::rename(temporary, path_, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return {{}, "Cannot write " + path_.string()};
  }
  return {std::move(made), {}};
}

}  // namespace Platform
