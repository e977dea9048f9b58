// A built-in resource's pages go back to the system once it was read, and
// come back unchanged at the next read; bytes that are not the program's own
// (a test's override) are never touched.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <numeric>

#include "platform/core/resources.h"

namespace {

constexpr size_t kSize = 40000;  // several pages, not page-aligned
constexpr std::array<uint8_t, kSize> kPattern = [] {
  std::array<uint8_t, kSize> a{};
  for (size_t i = 0; i < kSize; ++i) a[i] = uint8_t(i * 7 + 1);
  return a;
}();
// In the program's read-only data, as the built-ins are.
const std::array<plat::ResourceEntry, 1> kTable = {{{"PATTERN", kPattern.data(), kSize}}};

const uintptr_t kPage = uintptr_t(sysconf(_SC_PAGESIZE));

// How many of the whole pages inside `b` this process has in memory.
int ResidentPages(std::span<const uint8_t> b) {
  const int fd = open("/proc/self/pagemap", O_RDONLY);
  EXPECT_GE(fd, 0);
  int n = 0;
  const uintptr_t from = (uintptr_t(b.data()) + kPage - 1) & ~(kPage - 1);
  for (uintptr_t p = from; p + kPage <= uintptr_t(b.data()) + b.size(); p += kPage) {
    uint64_t entry = 0;
    EXPECT_EQ(pread(fd, &entry, sizeof entry, off_t(p / kPage * sizeof entry)), ssize_t(sizeof entry));
    n += int(entry >> 63);
  }
  close(fd);
  return n;
}

int WholePages(std::span<const uint8_t> b) {
  const uintptr_t from = (uintptr_t(b.data()) + kPage - 1) & ~(kPage - 1);
  return int(((uintptr_t(b.data()) + b.size()) & ~(kPage - 1)) - from) / int(kPage);
}

// Read as a decoder would: every byte.
unsigned Sum(std::span<const uint8_t> b) { return std::accumulate(b.begin(), b.end(), 0u); }

TEST(ResourcesTest, ABuiltInReadGoesBackToTheSystemAndReadsTheSameAgainAnOverrideStays) {
  plat::register_builtin_resources(kTable);
  plat::override_resource("COPY", kPattern);
  const unsigned sum = Sum(kPattern);
  struct Case {
    const char* name;
    bool let_go;
  };
  for (const Case& c : {Case{"PATTERN", true}, Case{"COPY", false}}) {
    SCOPED_TRACE(c.name);
    const std::span<const uint8_t> bytes = plat::find_resource(c.name);
    ASSERT_EQ(bytes.size(), kSize);
    ASSERT_GT(WholePages(bytes), 4);
    EXPECT_EQ(Sum(bytes), sum);
    EXPECT_EQ(ResidentPages(bytes), WholePages(bytes));
    plat::release_builtin_pages(bytes);
    EXPECT_EQ(ResidentPages(bytes), c.let_go ? 0 : WholePages(bytes));
    EXPECT_EQ(Sum(bytes), sum);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), kPattern.begin()));
  }
  // A part of a built-in: only its own whole pages.
  const std::span<const uint8_t> part = plat::find_resource("PATTERN").subspan(10000, 12000);
  EXPECT_EQ(Sum(plat::find_resource("PATTERN")), sum);
  plat::release_builtin_pages(part);
  EXPECT_EQ(ResidentPages(part), 0);
  EXPECT_EQ(ResidentPages(plat::find_resource("PATTERN").first(8192)), WholePages(std::span(kPattern).first(8192)));
  plat::clear_resource_overrides();
  plat::register_builtin_resources({});
}

}  // namespace
