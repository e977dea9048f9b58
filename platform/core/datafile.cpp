/*
 * Resolves bare names in the working directory and reads the files behind them. find_entry does
 * the lookup; DataFile::open turns its path into a checked descriptor, and read_data_file builds
 * on that to load a file whole. Reads name their offset and keep no file position, so readers
 * sharing one DataFile do not disturb each other.
 */
#include "platform/core/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/errors.h"

namespace plat {
namespace {

// Folds only A to Z; other bytes, such as those of an umlaut, must match exactly.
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

// Refuses separators and drive colons, and also a NUL, at which the system call would end the path
// early.
bool is_bare_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// The entry of the working directory with that name, of whatever kind: the
// exact name first, then one that differs only in case, a regular file
// before anything else.
std::optional<std::filesystem::path> find_entry(std::string_view name) {
  if (!is_bare_name(name)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path exact = std::filesystem::current_path(ec) / std::string(name);
  if (ec) return std::nullopt;
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  std::optional<std::filesystem::path> other;
  // Only remembered for now: a regular file differing in case still wins. Without one, this entry
  // lets open report Unreadable instead of Missing.
  if (std::filesystem::exists(exact, ec)) other = exact;
  for (const auto& entry : std::filesystem::directory_iterator(exact.parent_path(), ec)) {
    if (!same_ignoring_case(entry.path().filename().string(), name)) continue;
    if (entry.is_regular_file(ec)) return entry.path();
    if (!other && entry.exists(ec)) other = entry.path();
  }
  return other;
}

}  // namespace

std::optional<std::filesystem::path> find_data_file(std::string_view name) {
  auto path = find_entry(name);
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) return path;
  return std::nullopt;
}

size_t MemoryBytes::read(uint64_t at, void* dst, size_t n) const {
  // Must come before the subtraction below, which would wrap around for an offset past the end.
  if (at >= bytes_->size()) return 0;
  n = size_t(std::min<uint64_t>(n, bytes_->size() - at));
  if (n > 0) std::memcpy(dst, bytes_->data() + at, n);
  return n;
}

std::shared_ptr<const DataFile> DataFile::open(std::string_view name, Status* status) {
  auto say = [&](Status s) {
    if (status) *status = s;
    return nullptr;
  };
  const auto path = find_entry(name);
  if (!path) return say(Status::Missing);
  // Without O_NONBLOCK a FIFO would hold the game until someone writes to it.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // An entry that vanished between the lookup and this call counts as Missing.
  if (fd < 0) return say(errno == ENOENT ? Status::Missing : Status::Unreadable);
  struct stat st {};
  // Asks the descriptor, not the path, so type and size belong to the file really opened, even if
  // the name was replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return say(Status::Unreadable);
  }
  if (status) *status = Status::Open;
  return std::shared_ptr<const DataFile>(new DataFile(fd, uint64_t(st.st_size)));
}

DataFile::~DataFile() { ::close(fd_); }

namespace {
std::atomic<uint64_t> g_read{0};
}

uint64_t DataFile::total_read() { return g_read.load(); }

size_t DataFile::read(uint64_t at, void* dst, size_t n) const {
  if (at >= size_) return 0;
  // With 100 bytes, a read of 20 at 90 is cut to 10.
  n = size_t(std::min<uint64_t>(n, size_ - at));
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, static_cast<uint8_t*>(dst) + done, n - done, off_t(at + done));
    // A signal interrupted the call before it read anything; the same piece is asked for again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // cut short since it was opened
    done += size_t(got);
  }
  g_read += done;
  return done;
}

std::optional<std::vector<uint8_t>> read_data_file(std::string_view name, uint64_t limit) {
  const auto file = DataFile::open(name);
  if (!file) throw FileOpenError(std::string(name));
  // Checked before read_range allocates, so the limit also bounds the memory taken.
  if (file->size() > limit) return std::nullopt;
  return file->read_range(0, size_t(file->size()));
}

}  // namespace plat
