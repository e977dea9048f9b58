/*
 * Supplies the module folders that tests point the loader at and reads /proc/self to find what
 * this process has mapped. The two folder paths are fixed at build time by macros. The unusable
 * folders are recipes: nothing is created until a test calls `make`, so their relative names land
 * in the working directory of that moment. The two queries scan the kernel's list afresh on each
 * call and keep no state.
 */
#include "tests/common/modules.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testkit {
namespace {

// Test programs live away from the game folder: they find the modules there
// unless PRALO_MODULE_DIR says otherwise. Set before main, so that the
// loader's first look sees it.
const bool kModuleDirSet = setenv("PRALO_MODULE_DIR", PRALO_BUILD_MODULE_DIR, 0) == 0;

}  // namespace

std::filesystem::path BuiltModuleDir() { return PRALO_BUILD_MODULE_DIR; }
std::filesystem::path StaleModuleDir() { return PRALO_STALE_MODULE_DIR; }

std::vector<BadModuleFolder> BadModuleFolders() {
  namespace fs = std::filesystem;
  return {
      {"empty", [] { fs::create_directory("leer"); return fs::absolute("leer"); }},
      {"absent", [] { return fs::absolute("gibt-es-nicht"); }},
      {"not a library",
       [] {
         // The folder has to exist first, since ofstream creates files but no directories.
         fs::create_directory("kaputt");
         for (const char* f : {plat::media::kFilmModuleFile, plat::media::kMidiModuleFile})
           std::ofstream("kaputt/" + std::string(f)) << std::string(300, 'x');
         return fs::absolute("kaputt");
       }},
      {"another version", [] { return StaleModuleDir(); }},
  };
}

bool ModuleLoaded(const char* file) {
  std::error_code ec;
  // The kernel lists mapped files by their resolved path, so links and dots are removed before
  // comparing.
  const std::string path = std::filesystem::canonical(BuiltModuleDir() / file, ec).string();
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // The path is the last field of a maps line, so only the line's tail is compared.
    if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) return true;
  }
  return false;
}

long ResidentCodeKb(const std::string& name) {
  std::ifstream smaps("/proc/self/smaps");
  long kb = 0;
  bool counted = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    // A mapping's header starts with an address range, so its '-' comes before the first space;
    // the "Rss:" style lines below it have no such dash. `counted` then holds for these lines
    // until the next header.
    if (line.find('-') < line.find(' ') && fields >> range >> perms >> offset >> device >> inode) {
      fields >> path;
      const std::string file = std::filesystem::path(path).filename().string();
      counted = perms.size() == 4 && perms[1] == '-' && file.rfind(name, 0) == 0;
    } else if (counted && line.rfind("Rss:", 0) == 0) {
      // With Rss 120 kB and Anonymous 8 kB a mapping adds 112.
      kb += std::atol(line.c_str() + 4);
    } else if (counted && line.rfind("Anonymous:", 0) == 0) {
      kb -= std::atol(line.c_str() + 10);  // relocated, no longer the file's
    }
  }
  return kb;
}

}  // namespace testkit
