/*
 * Looks up resources by name, first among the overrides, then in the table of built-ins. The spans
 * returned point into that storage without copying, so one from an override dies when that
 * override is replaced or cleared.
 */
#include "platform/core/resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

std::map<std::string, std::vector<uint8_t>>& overrides() {
  static std::map<std::string, std::vector<uint8_t>> m;
  return m;
}

std::span<const ResourceEntry>& builtins() {
  static std::span<const ResourceEntry> table;
  return table;
}

}  // namespace

void register_builtin_resources(std::span<const ResourceEntry> table) { builtins() = table; }

std::span<const uint8_t> find_resource(std::string_view name) {
  const std::string key = lower(name);
  auto& ov = overrides();
  // Being present decides, not having content: an empty override is returned as it is and so hides
  // the built-in.
  if (auto it = ov.find(key); it != ov.end()) return it->second;
  for (const ResourceEntry& e : builtins()) {
    if (lower(e.name) == key) return {e.data, e.size};
  }
  return {};
}

void release_builtin_pages(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  // Only the program's own read-only data: dropping its pages loses nothing,
  // where a test's override lives on the heap.
  const auto from = uintptr_t(bytes.data()), to = from + bytes.size();
  bool builtin = false;
  for (const ResourceEntry& e : builtins()) {
    // The range must lie wholly within one entry; one reaching across two is left alone.
    if (from >= uintptr_t(e.data) && to <= uintptr_t(e.data) + e.size) builtin = true;
  }
  if (!builtin) return;
  // Whole pages only: the ones at the ends hold neighbours too.
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  // Start rounds up, end rounds down. With pages of 4096, bytes 5000 to 13000 give 8192 to 12288,
  // one page; a range within a single page gives nothing to drop.
  const uintptr_t first = (from + page - 1) & ~(page - 1), last = to & ~(page - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void override_resource(std::string_view name, std::span<const uint8_t> data) {
  overrides()[lower(name)] = std::vector<uint8_t>(data.begin(), data.end());
}

void clear_resource_overrides() { overrides().clear(); }

}  // namespace plat
