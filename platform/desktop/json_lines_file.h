#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace Platform {

// Appends one compact JSON record a line. A failed write is logged once per file and the record is
// lost (the in-memory record the plug-ins keep still has it).
void AppendJsonLine(const std::filesystem::path& path, const nlohmann::json& record);

}  // namespace Platform
