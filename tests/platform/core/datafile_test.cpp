#include "platform/core/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/errors.h"
#include "tests/common/work_dir.h"

namespace {

// Runs each test in a fresh working directory.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("sub");
    write("C.WAV", "note-c");
    write("sub/inner.bmp", "inner");
  }
  static void write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  testkit::WorkDir work_;
  const std::filesystem::path& dir_ = work_.path();
};

TEST_F(DataFileTest, NamesMatchWithoutRegardToCase) {
  for (const char* name : {"C.WAV", "C.wav", "c.wav", "c.WaV"}) {
    auto bytes = plat::read_data_file(name, 100);
    ASSERT_TRUE(bytes) << name;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "note-c") << name;
  }
}

TEST_F(DataFileTest, NamesThatLeaveTheFolderAreNotFound) {
  std::ofstream(dir_.parent_path() / "pralo_outside.txt") << "x";
  for (const char* name : {"sub/inner.bmp", "sub\\inner.bmp", "../pralo_outside.txt", "..", ".",
                           "", "/etc/passwd", "C:C.WAV"}) {
    EXPECT_FALSE(plat::find_data_file(name).has_value()) << name;
  }
  std::filesystem::remove(dir_.parent_path() / "pralo_outside.txt");
}

TEST_F(DataFileTest, MissingFileRaisesTheGermanOpenError) {
  try {
    plat::read_data_file("vogel.wav", 100);
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.ClassName(), "EFOpenError");
    EXPECT_EQ(e.Message(), "Datei vogel.wav kann nicht geöffnet werden");
  }
}

}  // namespace
