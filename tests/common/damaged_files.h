#pragma once
// Data files spoiled the ways a player's copy may be: missing, empty, cut in
// half, overwritten with garbage, or garbage behind a valid header.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/common/media_files.h"

namespace testkit {

// Hollow: a well-formed melody whose one track ends where it begins; it
// opens, and there is nothing to play.
enum class Damage { Missing, Empty, Truncated, Garbage, GarbageBody, Hollow };

inline const char* Name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    case Damage::GarbageBody: return "garbage body";
    case Damage::Hollow: return "hollow";
  }
  return "";
}

// Where a file's valid header ends, by the kind its name gives: what
// GarbageBody keeps.
inline size_t ValidHeader(const std::string& name, const std::vector<uint8_t>& b) {
  auto end_of = [&](const char* tag, size_t extra) {
    auto it = std::search(b.begin(), b.end(), tag, tag + 4);
    return std::min(b.size(), size_t(it - b.begin()) + 4 + extra);
  };
  std::string ext = name.substr(std::min(name.size(), name.rfind('.')));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".bmp") return b.size() < 14 ? b.size() : size_t(b[10] | b[11] << 8 | b[12] << 16);  // the pixels' offset
  if (ext == ".wav") return end_of("data", 4);
  if (ext == ".avi") return end_of("movi", 0);
  return std::min<size_t>(b.size(), 14);  // the MIDI header chunk
}

// The good bytes `b` of the file `name`, spoiled; the same every time.
inline std::vector<uint8_t> Damaged(const std::string& name, std::vector<uint8_t> b, Damage d) {
  std::mt19937 rng(1234);
  switch (d) {
    case Damage::Missing:
    case Damage::Empty: return {};
    case Damage::Truncated: b.resize(b.size() / 2); return b;
    case Damage::Garbage:
      for (uint8_t& c : b) c = uint8_t(rng());
      return b;
    case Damage::GarbageBody:
      for (size_t i = ValidHeader(name, b); i < b.size(); ++i) b[i] = uint8_t(rng());
      return b;
    case Damage::Hollow: return media_test::smf(0, 96, {media_test::MidiTrack().end()});
  }
  return b;
}

inline std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spoils the file `name` in the working directory.
inline void Spoil(const std::string& name, Damage d) {
  if (d == Damage::Missing) {
    std::remove(name.c_str());
    return;
  }
  const std::vector<uint8_t> bytes = Damaged(name, ReadFile(name), d);
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testkit
