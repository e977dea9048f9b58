#pragma once
// Data files: bare names in the working directory, matched without regard to case.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace plat {

// The path of the file in the working directory whose name equals `name`
// ignoring case, or nothing. A name with a folder part ("/", "\\", "..",
// a drive) never leaves the working directory: it is simply not found.
std::optional<std::filesystem::path> find_data_file(std::string_view name);

// The whole file; throws EFOpenError("Datei %s kann nicht geöffnet werden").
std::vector<uint8_t> read_data_file(std::string_view name);

}  // namespace plat
