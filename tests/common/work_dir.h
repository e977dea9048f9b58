#pragma once
// A fresh working directory for a test's data files, left and removed again
// at the end: the game reads its files from the working directory.
#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace testkit {

class WorkDir {
 public:
  WorkDir() : old_(std::filesystem::current_path()) {
    char tmpl[] = "/tmp/pralo-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

}  // namespace testkit
