/*
 * Finds a data file in the current directory and reads it whole. read_data_file relies on
 * find_data_file for the name check and the search, and turns every failure, a missing file as
 * well as a short read, into the same EFOpenError.
 */
#include "platform/core/datafile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/errors.h"

namespace plat {
namespace {

// Folds ASCII letters only; the bytes of an umlaut have to match exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool is_bare_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> find_data_file(std::string_view name) {
  if (!is_bare_name(name)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path exact = std::filesystem::current_path(ec) / std::string(name);
  if (ec) return std::nullopt;
  // The exact spelling wins; otherwise the first match in directory order is taken, and that order
  // is unspecified.
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  // A directory that cannot be opened yields the end iterator, so the search finds nothing instead
  // of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(exact.parent_path(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (same_ignoring_case(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

std::vector<uint8_t> read_data_file(std::string_view name) {
  auto path = find_data_file(name);
  if (!path) throw FileOpenError(std::string(name));
  // Opened at its end, so that tellg() gives the size.
  std::ifstream in(*path, std::ios::binary | std::ios::ate);
  if (!in) throw FileOpenError(std::string(name));
  const std::streamoff size = in.tellg();
  if (size < 0) throw FileOpenError(std::string(name));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw FileOpenError(std::string(name));
  return bytes;
}

}  // namespace plat
