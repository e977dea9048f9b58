// Silent MJPEG films play in the program: every figure and picture as the
// film module gives them, and anything else is left to the module untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/core/datafile.h"
#include "platform/core/errors.h"
#include "platform/media/mjpeg_film.h"
#include "platform/media/module.h"
#include "tests/common/media_files.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;
using plat::Pixel;
using plat::rgb;

std::vector<Pixel> Cycle(int n) {
  const Pixel c[] = {rgb(220, 30, 30), rgb(30, 200, 30), rgb(30, 30, 220), rgb(230, 230, 40), rgb(250, 250, 250)};
  std::vector<Pixel> v;
  for (int i = 0; i < n; ++i) v.push_back(c[i % 5]);
  return v;
}

// The module's film, or nullptr where it refuses the bytes.
std::unique_ptr<FilmEngine> ModuleFilm(const Bytes& bytes) {
  try {
    return film_module().open(plat::memory_bytes(bytes), "f.avi");
  } catch (const EMCIDeviceError&) {
    return nullptr;
  }
}

void ExpectSameFilm(FilmEngine& ours, FilmEngine& module) {
  ASSERT_EQ(ours.length_ms(), module.length_ms());
  ASSERT_EQ(ours.width(), module.width());
  ASSERT_EQ(ours.height(), module.height());
  EXPECT_FALSE(ours.has_sound());
  EXPECT_EQ(ours.sound_from(0), nullptr);
  std::vector<std::shared_ptr<const plat::Pixmap>> held;
  std::vector<Pixel> seen;
  const int cx = ours.width() / 2, cy = ours.height() / 2;
  for (Millis t = 0; t <= ours.length_ms() + 40; t += 7) {
    SCOPED_TRACE(t);
    ASSERT_EQ(ours.picture_index(t), module.picture_index(t));
    ASSERT_EQ(ours.next_picture_time(t), module.next_picture_time(t));
    const auto a = ours.picture_at(t);
    const auto b = module.picture_at(t);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    ASSERT_EQ(a->width, ours.width());
    ASSERT_EQ(a->height, ours.height());
    const Pixel pa = a->at(cx, cy) & 0xFFFFFF, pb = b->at(cx, cy) & 0xFFFFFF;
    ASSERT_TRUE(near_colour(pa, pb)) << std::hex << pa << " " << pb;
    // Corners too: a row or column off would show there first.
    ASSERT_TRUE(near_colour(a->at(0, 0) & 0xFFFFFF, b->at(0, 0) & 0xFFFFFF));
    ASSERT_TRUE(near_colour(a->at(a->width - 1, a->height - 1) & 0xFFFFFF, b->at(b->width - 1, b->height - 1) & 0xFFFFFF));
    held.push_back(a);
    seen.push_back(pa);
  }
  // A picture handed out is never written over while it is held.
  for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i]->at(cx, cy) & 0xFFFFFF, seen[i]) << i;
}

TEST(MotionJpegFilm, PlaysEveryFilmOfOursAsTheModuleDoes) {
  struct Row {
    const char* what;
    FilmRecipe recipe;
  };
  const Row rows[] = {
      {"the splash's size and pace", {160, 120, 12, Cycle(36)}},
      {"10 a second", {64, 48, 10, Cycle(7)}},
      {"odd sizes, 15 a second", {33, 17, 15, Cycle(9)}},
      {"25 a second", {50, 38, 25, Cycle(13)}},
      {"30 a second", {48, 32, 30, Cycle(31)}},
      {"one picture", {16, 16, 10, Cycle(1)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bytes = avi(row.recipe);
    auto module = ModuleFilm(bytes);
    ASSERT_NE(module, nullptr);
    auto ours = open_motion_jpeg(plat::memory_bytes(bytes));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->width(), row.recipe.width);
    EXPECT_EQ(ours->length_ms(), Millis(row.recipe.colours.size()) * 1000 / row.recipe.fps);
    ExpectSameFilm(*ours, *module);
  }
}

// Cut anywhere, a film ends where its data ends, or is refused, as the
// module has it; a cut that leaves no picture is the module's to report.
TEST(MotionJpegFilm, ACutFilmIsWhatTheModuleMakesOfIt) {
  const Bytes full = avi(FilmRecipe{40, 30, 12, Cycle(12)});
  int played = 0, shorter = 0;
  for (size_t n = 0; n < full.size(); n += 61) {
    SCOPED_TRACE(n);
    Bytes cut(full.begin(), full.begin() + Bytes::difference_type(n));
    auto module = ModuleFilm(cut);
    auto ours = open_motion_jpeg(plat::memory_bytes(cut));
    if (!ours) continue;
    ASSERT_NE(module, nullptr);
    ExpectSameFilm(*ours, *module);
    ++played;
    shorter += ours->length_ms() < 1000;
  }
  EXPECT_GT(played, 5);
  EXPECT_GT(shorter, 2);
}

// A header patched in place, found by the four bytes before it.
Bytes Patched(Bytes b, const char* after, size_t offset, const void* value, size_t n) {
  const auto it = std::search(b.begin(), b.end(), after, after + 4);
  if (it == b.end()) throw std::runtime_error("no chunk " + std::string(after, 4));
  std::memcpy(&*(it + 8 + Bytes::difference_type(offset)), value, n);
  return b;
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The film with its pictures wrapped in `depth` nested 'rec ' lists.
Bytes Nested(const Bytes& film, int depth) {
  const char* movi = "movi";
  const size_t p = size_t(std::search(film.begin(), film.end(), movi, movi + 4) - film.begin());
  const size_t list = p - 8, end = p + (size_t(film[p - 4]) | size_t(film[p - 3]) << 8 |
                                        size_t(film[p - 2]) << 16 | size_t(film[p - 1]) << 24);
  const size_t payload = end - (p + 4);
  Bytes out(film.begin(), film.begin() + Bytes::difference_type(list));
  // Outermost first: the movi list, then the 'rec ' lists inside it.
  for (int level = depth; level >= 0; --level) {
    const size_t at = out.size();
    const char* head = level == depth ? "LIST....movi" : "LIST....rec ";
    out.insert(out.end(), head, head + 12);
    PutU32(out, at + 4, uint32_t(4 + payload + 12 * size_t(level)));
  }
  out.insert(out.end(), film.begin() + Bytes::difference_type(p + 4), film.end());
  PutU32(out, 4, uint32_t(out.size() - 8));
  return out;
}

// Pictures in a 'rec ' list play; lists nested deeper than any writer makes
// them are refused, however deep, without running the stack out.
TEST(MotionJpegFilm, PicturesInRecordListsPlayAndDeepNestingIsRefused) {
  const Bytes plain = avi(FilmRecipe{32, 24, 10, Cycle(4)});
  Bytes one = Nested(plain, 1);
  auto film = open_motion_jpeg(plat::memory_bytes(one));
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->length_ms(), 400);
  for (int depth : {3, 200000}) {
    SCOPED_TRACE(depth);
    Bytes deep = Nested(plain, depth);
    EXPECT_EQ(open_motion_jpeg(plat::memory_bytes(deep)), nullptr);
  }
}

TEST(MotionJpegFilm, LeavesEveryOtherFilmToTheModule) {
  const Bytes plain = avi(FilmRecipe{32, 24, 10, Cycle(4)});
  const int32_t narrower = 16, late = 3;
  Bytes two_riffs = plain;
  for (const char* c : {"RIFF", "\x0c\0\0\0", "AVIXLIST", "\0\0\0\0"}) two_riffs.insert(two_riffs.end(), c, c + 4);
  struct Row {
    const char* what;
    Bytes bytes;
  };
  const Row rows[] = {
      {"with sound", avi(FilmRecipe{32, 24, 10, Cycle(4), 1000, 22050})},
      {"MPEG-4", avi(FilmRecipe{32, 24, 10, Cycle(4), 0, 22050, "mpeg4"})},
      {"pictures of another size than the header's", Patched(plain, "strf", 4, &narrower, 4)},
      {"a stream that starts late", Patched(plain, "strh", 28, &late, 4)},
      {"another codec named in the header", Patched(plain, "strf", 16, "XVID", 4)},
      {"a second RIFF", two_riffs},
      {"no AVI", Bytes(plain.begin() + 4, plain.end())},
      {"nothing", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(open_motion_jpeg(plat::memory_bytes(row.bytes)), nullptr);
  }
}

// A long film opens on its header and index: neither engine reads its
// pictures at open, and both play it to its end.
TEST(MotionJpegFilm, ALongFilmOpensWithoutReadingItsPictures) {
  WorkDir dir;
  const int n = 4;
  const std::vector<Pixel> colours = Cycle(n);
  // 2000 pictures of 1 MB at 10 a second: 2 GB, 200 s.
  ASSERT_EQ(write_grown_film(avi(FilmRecipe{32, 24, 10, colours}), "long.avi", 1 << 20, 4000000000, 500), 500u);
  struct Engine {
    const char* what;
    std::function<std::unique_ptr<FilmEngine>(std::shared_ptr<const plat::ByteSource>)> open;
  };
  const Engine engines[] = {
      {"ours", [](auto f) { return open_motion_jpeg(f); }},
      {"the module's", [](auto f) { return film_module().open(f, "long.avi"); }},
  };
  for (const Engine& e : engines) {
    SCOPED_TRACE(e.what);
    const auto file = plat::DataFile::open("long.avi");
    ASSERT_NE(file, nullptr);
    const uint64_t before = plat::DataFile::total_read();
    auto film = e.open(file);
    ASSERT_NE(film, nullptr);
    // The first picture and the index, not 2 GB.
    EXPECT_LT(plat::DataFile::total_read() - before, uint64_t(8) << 20);
    EXPECT_EQ(film->length_ms(), 200000);
    for (Millis t : {Millis(0), Millis(150), Millis(123456), Millis(199999)}) {
      SCOPED_TRACE(t);
      const int i = int(t / 100);
      EXPECT_EQ(film->picture_index(t), i);
      EXPECT_EQ(film->next_picture_time(t), i + 1 < 2000 ? Millis(i + 1) * 100 : -1);
      const auto picture = film->picture_at(t);
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(near_colour(picture->at(16, 12) & 0xFFFFFF, colours[size_t(i % n)]));
    }
  }
}

// The film's first picture, named `entries` times by its index: a small file
// that claims as many pictures.
Bytes OnePictureIndexed(const Bytes& film, uint32_t entries) {
  const char* movi = "movi";
  const size_t p = size_t(std::search(film.begin(), film.end(), movi, movi + 4) - film.begin());
  const uint32_t size = uint32_t(film[p + 8]) | uint32_t(film[p + 9]) << 8 | uint32_t(film[p + 10]) << 16 |
                        uint32_t(film[p + 11]) << 24;
  const uint32_t chunk = 8 + size + (size & 1);
  Bytes out = Patched(Patched(Bytes(film.begin(), film.begin() + Bytes::difference_type(p - 8)), "strh", 32, &entries, 4),
                      "avih", 16, &entries, 4);
  const size_t list = out.size();
  out.insert(out.end(), {'L', 'I', 'S', 'T', 0, 0, 0, 0, 'm', 'o', 'v', 'i'});
  PutU32(out, list + 4, 4 + chunk);
  out.insert(out.end(), film.begin() + Bytes::difference_type(p + 4), film.begin() + Bytes::difference_type(p + 4 + chunk));
  const size_t idx = out.size();
  out.insert(out.end(), {'i', 'd', 'x', '1', 0, 0, 0, 0});
  PutU32(out, idx + 4, 16 * entries);
  out.resize(idx + 8 + size_t(16) * entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t e = idx + 8 + size_t(16) * i;
    std::memcpy(&out[e], "00dc", 4);
    PutU32(out, e + 4, 0x10);
    PutU32(out, e + 8, 4);
    PutU32(out, e + 12, size);
  }
  PutU32(out, 4, uint32_t(out.size() - 8));
  return out;
}

// More pictures than any film we play, at a pace that keeps them within a
// day: refused by both engines before they are listed (a film of tiny
// pictures would otherwise hold hundreds of megabytes of lists).
TEST(MotionJpegFilm, AFilmOfMorePicturesThanAnyIsRefusedAsTooLarge) {
  const Bytes bytes = OnePictureIndexed(avi(FilmRecipe{16, 16, 10, Cycle(1)}), 600000);
  EXPECT_EQ(open_motion_jpeg(plat::memory_bytes(bytes)), nullptr);
  EXPECT_EQ(device_error([&] { film_module().open(plat::memory_bytes(bytes), "f.avi"); }),
            "Die Datei f.avi ist zu groß oder zu lang zum Abspielen");
}

}  // namespace
