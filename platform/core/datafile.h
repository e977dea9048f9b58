#pragma once
// Data files: bare names in the working directory, matched without regard to case.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace plat {

// The path of the file in the working directory whose name equals `name`
// ignoring case, or nothing. A name with a folder part ("/", "\\", "..",
// a drive) never leaves the working directory: it is simply not found.
std::optional<std::filesystem::path> find_data_file(std::string_view name);

// Bytes read where they are needed: a file's, or a block in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Up to n bytes from `at` into dst; fewer at the end.
  virtual size_t read(uint64_t at, void* dst, size_t n) const = 0;
  // [at, at + n) as far as it is there. Inline: the film module uses it
  // and links nothing of the core.
  std::vector<uint8_t> read_range(uint64_t at, size_t n) const {
    if (at >= size()) return {};
    std::vector<uint8_t> out(size_t(std::min<uint64_t>(n, size() - at)));
    out.resize(read(at, out.data(), out.size()));
    return out;
  }
};

class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_->size(); }
  size_t read(uint64_t at, void* dst, size_t n) const override;
  const std::vector<uint8_t>& bytes() const { return *bytes_; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

inline std::shared_ptr<const ByteSource> memory_bytes(std::vector<uint8_t> bytes) {
  return std::make_shared<MemoryBytes>(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

// An open data file, read as it is used, so that a long sound or film costs
// memory only for what plays. Read, never mapped: a file that a player
// replaces or cuts short meanwhile gives short reads (silence), no crash.
class DataFile final : public ByteSource {
 public:
  enum class Status { Open, Missing, Unreadable };
  // Nothing when no entry of the folder has the name (Missing), or when one
  // has but is no regular file that can be read: a folder, a FIFO, a device,
  // a file without read permission (Unreadable). Never waits on a FIFO.
  static std::shared_ptr<const DataFile> open(std::string_view name, Status* status = nullptr);
  ~DataFile() override;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  uint64_t size() const override { return size_; }  // as it was at open
  size_t read(uint64_t at, void* dst, size_t n) const override;
  // Bytes read from all data files so far: what a file costs to open, for tests.
  static uint64_t total_read();

 private:
  DataFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  uint64_t size_;
};

// The whole file; throws EFOpenError("Datei %s kann nicht geöffnet werden").
// A file longer than `limit` bytes gives nothing: the caller says what is
// too large for it.
std::optional<std::vector<uint8_t>> read_data_file(std::string_view name, uint64_t limit);

}  // namespace plat
