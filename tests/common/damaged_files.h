#pragma once
// Data files spoiled the ways a player's copy may be: missing, empty, cut in
// half, overwritten with garbage, or garbage behind a valid header; grown to
// 4 GB behind its header, a picture that claims far more than it holds, or
// something that is no file under the file's name.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/common/media_files.h"

namespace testkit {

// Hollow: a well-formed melody whose one track ends where it begins; it
// opens, and there is nothing to play.
// Huge: the valid header, its chunks grown to claim a sparse file of 4 GB.
// HugeFilm: a film of 4 GB, its own chunks over and over, each picture's
// padded to a megabyte, with its index: every part of it plays.
// HugePictures: the same with each picture's chunk claiming 64 MB.
// Bomb: a 64-byte RLE picture that claims 8192 x 8192 pixels.
// NotAFile stands for each of Fifo, Folder and DeviceLink (to /dev/zero).
enum class Damage { Missing, Empty, Truncated, Garbage, GarbageBody, Hollow, Huge, HugeFilm, HugePictures, Bomb, NotAFile, Fifo, Folder, DeviceLink };

constexpr uint64_t kHugeSize = 4'000'000'000;  // claimable in a 32-bit chunk size

// The damages a row stands for.
inline std::vector<Damage> Kinds(Damage d) {
  if (d == Damage::NotAFile) return {Damage::Fifo, Damage::Folder, Damage::DeviceLink};
  return {d};
}

inline const char* Name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    case Damage::GarbageBody: return "garbage body";
    case Damage::Hollow: return "hollow";
    case Damage::Huge: return "4 GB";
    case Damage::HugeFilm: return "4 GB of film";
    case Damage::HugePictures: return "4 GB of 64 MB pictures";
    case Damage::Bomb: return "picture bomb";
    case Damage::NotAFile: return "no file";
    case Damage::Fifo: return "FIFO";
    case Damage::Folder: return "folder";
    case Damage::DeviceLink: return "link to a device";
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
    case Damage::Huge: {
      // WAV and AVI: the chunk that follows the header, and the RIFF, claim
      // the whole file; the others keep their own header in front.
      auto put32 = [&](size_t at, uint64_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
      };
      std::string ext = name.substr(std::min(name.size(), name.rfind('.')));
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".wav" || ext == ".avi") {
        const size_t head = ValidHeader(name, b);
        b.resize(head);
        put32(4, kHugeSize - 8);
        const size_t size_at = ext == ".wav" ? head - 4 : head - 8;
        put32(size_at, kHugeSize - (size_at + 4));
      }
      return b;
    }
    case Damage::Bomb: {
      std::vector<uint8_t> f = {'B', 'M', 64, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0,  // file header
                                40, 0, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0,          // 8192 x 8192
                                1, 0, 8, 0, 1, 0, 0, 0};                        // 8 bpp, RLE8
      f.resize(54 + 4, 0);  // one palette entry, black
      f[46] = 1;            // colours used
      f.insert(f.end(), {0, 1});  // end of bitmap at once
      f.resize(64, 0);
      return f;
    }
    default: return b;
  }
}

inline std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spoils the file `name` in the working directory.
inline void Spoil(const std::string& name, Damage d) {
  const std::vector<uint8_t> good = ReadFile(name);
  std::remove(name.c_str());
  switch (d) {
    case Damage::Missing: return;
    case Damage::Fifo: mkfifo(name.c_str(), 0644); return;
    case Damage::Folder: std::filesystem::create_directory(name); return;
    case Damage::DeviceLink: std::filesystem::create_symlink("/dev/zero", name); return;
    case Damage::HugeFilm: media_test::write_grown_film(good, name, 1 << 20, kHugeSize); return;
    case Damage::HugePictures: media_test::write_grown_film(good, name, 64 << 20, kHugeSize); return;
    default: break;
  }
  const std::vector<uint8_t> bytes = Damaged(name, good, d);
  {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  if (d == Damage::Huge) std::filesystem::resize_file(name, kHugeSize);  // as `truncate -s` makes it: sparse
}

// The process's resident memory now and at its peak, in bytes.
inline uint64_t StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  uint64_t kb = 0;
  while (in >> key) {
    if (key == field) {
      in >> kb;
      return kb * 1024;
    }
  }
  return 0;
}
inline uint64_t ResidentBytes() { return StatusBytes("VmRSS:"); }
inline uint64_t PeakResidentBytes() { return StatusBytes("VmHWM:"); }
// Starts the peak afresh from what is resident now.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace testkit
