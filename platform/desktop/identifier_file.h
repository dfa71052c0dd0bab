#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// How an identifier may appear in a log line: its first four characters, the rest starred, so two
// runs can be told apart without the identifier itself being readable.
std::string MaskIdentifier(std::string_view identifier);

// An identifier kept in one small file of the persistent-data folder, made up on first use and the
// same in every later run. Several plug-ins on their own threads may read the same file: access is
// serialised inside.
class IdentifierFile {
 public:
  enum class Format { Uuid, Hex32 };

  struct Result {
    std::string identifier;  // empty when none could be kept
    std::string error;       // empty on success
  };

  IdentifierFile(std::filesystem::path path, Format format) : path_(std::move(path)), format_(format) {}

  // The kept identifier, or a new one written in place, readable by its user only (0600). A file
  // that does not hold a valid identifier is kept aside under a time-stamped name and replaced; a
  // file that cannot be read is left as it is, and that or a file that cannot be written gives an
  // error and no identifier. Each of these is one log line.
  Result LoadOrCreate() const;

  static bool IsValid(std::string_view text, Format format);
  static std::string Generate(Format format);

 private:
  std::filesystem::path path_;
  Format format_;
};

}  // namespace Platform
