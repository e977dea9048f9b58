#pragma once
// The film and MIDI modules as tests see them: where the build put them, a
// folder of stale ones, and whether one is mapped into this process.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/module.h"

namespace testkit {

// The game folder of the build, where the modules are made.
std::filesystem::path BuiltModuleDir();
// Modules of both names whose factory answers with another version.
std::filesystem::path StaleModuleDir();
// Whether the build's module `file` is among this process's mapped files
// (the test programs may link FFmpeg themselves, so only our file counts).
bool ModuleLoaded(const char* file);
// Kilobytes of this process's memory that are pages of the files of the
// libraries whose file name begins with `name`, read-only and unchanged:
// their code and constants.
long ResidentCodeKb(const std::string& name);

// Folders the loader cannot use: empty, absent, holding files of the modules'
// names that are no libraries, and the stale modules. `make` sets one up in
// the working directory and gives its absolute path.
struct BadModuleFolder {
  const char* what;
  std::function<std::filesystem::path()> make;
};
std::vector<BadModuleFolder> BadModuleFolders();

// Points the loader at `dir` while it lives.
class ModuleDirs {
 public:
  explicit ModuleDirs(std::filesystem::path dir) : saved_(plat::media::module_dirs()) {
    plat::media::module_dirs() = {std::move(dir)};
  }
  ~ModuleDirs() { plat::media::module_dirs() = saved_; }
  ModuleDirs(const ModuleDirs&) = delete;
  ModuleDirs& operator=(const ModuleDirs&) = delete;

 private:
  std::vector<std::filesystem::path> saved_;
};

}  // namespace testkit
