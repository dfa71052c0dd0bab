#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Damaged files the game owns are never overwritten: they are renamed beside themselves with a time
// stamp, so a person can still look at them (or recover values) after the game has started afresh.

// ".corrupt-" and the UTC time of the injectable clock as YYYYMMDDTHHMMSSZ.
std::string KeptAsideSuffix();

// The first free name for `file` kept aside: file + suffix, then file + suffix + "-1", "-2"... so two
// failures within one second never overwrite the first copy. `companions` are names the file has
// beside it (such as "-wal") that must be free too.
std::filesystem::path KeptAsideName(const std::filesystem::path& file, std::string_view suffix,
                                    std::initializer_list<std::string_view> companions = {});

// Renames `file` to its kept-aside name; where it went, or none with `error` set.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error);

// Whether anything exists at `path`, a dangling link included.
bool PathExists(const std::filesystem::path& path);

// A readable reason for errno `code` ("Permission denied").
std::string ErrnoText(int code);

}  // namespace Engine
