/*
 * Checks how data files are found by name in the working directory and read. Lookup ignores case
 * but refuses names that lead out of the folder, and opening tells a missing name from one that is
 * no regular file. The tests use real files, links and a FIFO, and go through both the whole-file
 * read, which throws when it cannot open, and the open file handle, which reports a status.
 */
#include "platform/core/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  // Initialised from work_, so it must stay declared after it: members are built in order of
  // declaration.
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
  // The file really exists one level up, so the lookup of it must fail because of the path and not
  // because nothing is there. It lies outside the test's own folder and is therefore removed by
  // hand below.
  std::ofstream(dir_.parent_path() / "pralo_outside.txt") << "x";
  // Both separators are refused even for the existing sub/inner.bmp, and a drive prefix is not
  // dropped to find C.WAV.
  for (const char* name : {"sub/inner.bmp", "sub\\inner.bmp", "../pralo_outside.txt", "..", ".",
                           "", "/etc/passwd", "C:C.WAV"}) {
    EXPECT_FALSE(plat::find_data_file(name).has_value()) << name;
  }
  std::filesystem::remove(dir_.parent_path() / "pralo_outside.txt");
}

TEST_F(DataFileTest, MissingFileRaisesTheGermanOpenError) {
  // Caught by hand rather than with EXPECT_THROW, since the class name and the text, with the file
  // name in it, are checked too.
  try {
    plat::read_data_file("vogel.wav", 100);
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.ClassName(), "EFOpenError");
    EXPECT_EQ(e.Message(), "Datei vogel.wav kann nicht geöffnet werden");
  }
}

// What is no regular file under a data file's name cannot be opened, and
// says so apart from a name that is not there; a FIFO is not waited on.
TEST_F(DataFileTest, WhatIsNoFileCannotBeOpened) {
  ASSERT_EQ(mkfifo("pipe.wav", 0644), 0);
  std::filesystem::create_directory("folder.avi");
  std::filesystem::create_symlink("/dev/zero", "zero.mid");
  std::filesystem::create_symlink("nowhere.bmp", "dangling.bmp");
  struct Case {
    const char* name;
    plat::DataFile::Status status;
  };
  // Links are judged by their target: a device counts as unreadable, a target that does not exist
  // as missing. PIPE.WAV shows that the search without case also finds what cannot be opened.
  for (const Case& c : {Case{"pipe.wav", plat::DataFile::Status::Unreadable},
                        Case{"PIPE.WAV", plat::DataFile::Status::Unreadable},
                        Case{"folder.avi", plat::DataFile::Status::Unreadable},
                        Case{"zero.mid", plat::DataFile::Status::Unreadable},
                        Case{"dangling.bmp", plat::DataFile::Status::Missing},
                        Case{"vogel.wav", plat::DataFile::Status::Missing},
                        Case{"c.wav", plat::DataFile::Status::Open}}) {
    // Starts as Open so that a failing open which forgets to set the status is noticed.
    plat::DataFile::Status status = plat::DataFile::Status::Open;
    const auto file = plat::DataFile::open(c.name, &status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(file != nullptr, c.status == plat::DataFile::Status::Open) << c.name;
    if (c.status != plat::DataFile::Status::Open) {
      EXPECT_THROW(plat::read_data_file(c.name, 100), EFOpenError) << c.name;
    }
  }
}

// An open file is read where asked, short at its end and where it was cut
// since; one larger than the caller's limit is not read.
TEST_F(DataFileTest, ReadsWhereAskedAndNoFurther) {
  write("long.wav", "0123456789");
  const auto file = plat::DataFile::open("long.wav");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), 10u);
  const auto part = file->read_range(4, 3);
  EXPECT_EQ(std::string(part.begin(), part.end()), "456");
  // Only bytes 8 and 9 are left of the 10, so the read comes back short instead of failing.
  EXPECT_EQ(file->read_range(8, 5).size(), 2u);
  std::filesystem::resize_file("long.wav", 6);
  EXPECT_EQ(file->read_range(4, 5).size(), 2u) << "cut short since it was opened";
  // The limit is inclusive: the 6 bytes left pass with 6 and not with 5. Too large gives an empty
  // result, not the exception of a file that cannot be opened.
  EXPECT_FALSE(plat::read_data_file("long.wav", 5).has_value());
  EXPECT_TRUE(plat::read_data_file("long.wav", 6).has_value());
}

}  // namespace
