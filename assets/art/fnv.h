#pragma once
// FNV-1a 64 over a file's bytes: the fingerprint the art manifest keeps of
// every scene and tool file a baked picture came from.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace art {

inline uint64_t fnv1a64(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

inline std::optional<std::string> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string hex64(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Empty when the file cannot be read.
inline std::string file_hash(const std::string& path) {
  auto b = read_all(path);
  return b ? hex64(fnv1a64(*b)) : std::string();
}

}  // namespace art
