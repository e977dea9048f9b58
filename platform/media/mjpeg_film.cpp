#include "platform/media/mjpeg_film.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h wants FILE and size_t declared first.
#include <jpeglib.h>

#include "platform/media/audio.h"

namespace plat::media {
namespace {

constexpr int kMaxSide = 8192;

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool is(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Span {
  uint64_t at = 0, size = 0;
};

struct Frame {
  Span data;
  uint64_t tick;  // its chunk's place among the stream's chunks
};

// The file's bytes through a small window, for the many short reads of its
// chunk headers.
class Peek {
 public:
  explicit Peek(const ByteSource& file) : file_(file) {}
  uint64_t size() const { return file_.size(); }
  // n (at most 64) bytes at `at`, or nullptr where the file has fewer.
  const uint8_t* at(uint64_t pos, size_t n) {
    if (pos < start_ || pos + n > start_ + buf_.size()) {
      start_ = pos;
      buf_ = file_.read_range(pos, kWindow);
      if (buf_.size() < n) return nullptr;
    }
    return buf_.data() + (pos - start_);
  }

 private:
  static constexpr size_t kWindow = 1 << 16;
  const ByteSource& file_;
  uint64_t start_ = 0;
  std::vector<uint8_t> buf_;
};

// The chunks between `from` and `to`: id, and where its data lies. A chunk
// that runs past `to` is cut off there, as a truncated file has it.
template <class Fn>
void each_chunk(Peek& b, uint64_t from, uint64_t to, Fn&& fn) {
  uint64_t at = from;
  while (to >= 8 && at <= to - 8) {
    const uint8_t* head = b.at(at, 8);
    if (!head) return;
    uint8_t id[4];
    std::memcpy(id, head, 4);
    const uint64_t size = u32(head + 4);
    const uint64_t data = at + 8;
    const bool whole = size <= to - data;
    if (!fn(id, Span{data, whole ? size : to - data}, whole)) return;
    if (!whole) return;
    at = data + size + (size & 1);
  }
}

struct Layout {
  int width = 0, height = 0;
  uint32_t scale = 0, rate = 0, length = 0;  // the stream header's
  std::vector<Frame> frames;                 // empty chunks have none: the picture before stands
  uint64_t chunks = 0;
};

// Walking this far through chunks without a picture, the file is not a film
// of ours (a film of zeros would otherwise take minutes to walk).
constexpr uint64_t kMaxGap = uint64_t(32) << 20;
// A picture is read whole each time it is shown: one larger than this is
// left to the film module, which refuses it.
constexpr uint64_t kMaxPicture = uint64_t(16) << 20;

bool is_picture(const uint8_t* id) { return id[0] == '0' && id[1] == '0' && id[2] == 'd' && (id[3] == 'c' || id[3] == 'b'); }
bool is_other_stream(const uint8_t* id) {
  return id[0] >= '0' && id[0] <= '9' && id[1] >= '0' && id[1] <= '9' && !(id[0] == '0' && id[1] == '0');
}

enum class Index { Used, Absent, NotOurs };
// Pictures beyond this are left to the film module, which refuses them as
// too many to play.
constexpr uint64_t kMaxPictures = 500000;

// The pictures as the index 'idx1' lists them, which saves walking a long
// film's chunks at open. An index that does not match the chunks it names,
// or names one outside the film, is not used: the chunks are walked.
Index read_index(Peek& b, const ByteSource& file, Span idx, Span movi, Layout& out) {
  const uint64_t entries = idx.size / 16;
  // Every chunk takes at least 8 bytes of the film.
  if (entries > kMaxPictures) return Index::NotOurs;
  if (entries == 0 || entries > movi.size / 8 + 1) return Index::Absent;
  std::vector<uint8_t> list = file.read_range(idx.at, 16);
  if (list.size() != 16) return Index::Absent;
  // Offsets count from the 'movi' tag, or (some writers) from the file's start.
  uint64_t base = 0;
  bool found = false;
  for (uint64_t from : {movi.at - 4, uint64_t(0)}) {
    const uint8_t* head = b.at(from + u32(&list[8]), 8);
    if (head && std::memcmp(head, &list[0], 4) == 0) {
      base = from;
      found = true;
      break;
    }
  }
  if (!found) return Index::Absent;
  std::vector<Frame> frames;
  uint64_t chunks = 0;
  constexpr uint64_t kBlock = 4096;  // entries read at a time
  for (uint64_t i = 0; i < entries; ++i) {
    if (i % kBlock == 0) {
      const uint64_t n = std::min(kBlock, entries - i);
      list = file.read_range(idx.at + i * 16, size_t(n * 16));
      if (list.size() != n * 16) return Index::Absent;
    }
    const uint8_t* e = &list[size_t(i % kBlock) * 16];
    if (is_other_stream(e)) return Index::NotOurs;
    if (!is_picture(e)) continue;
    const uint64_t data = base + u32(e + 8) + 8, size = u32(e + 12);
    if (size > kMaxPicture) return Index::NotOurs;
    if (data < movi.at || data > movi.at + movi.size || size > movi.at + movi.size - data) return Index::Absent;
    if (size > 0) frames.push_back({Span{data, size}, chunks});
    ++chunks;
  }
  // The last picture's chunk must be as the index has it, or the film was
  // rewritten since.
  if (frames.empty()) return Index::Absent;
  const Span last = frames.back().data;
  const uint8_t* head = b.at(last.at - 8, 8);
  if (!head || !is_picture(head) || u32(head + 4) != last.size) return Index::Absent;
  out.frames = std::move(frames);
  out.chunks = chunks;
  return Index::Used;
}

// The layout of a film this engine plays, if it is one.
bool read_layout(Peek& b, const ByteSource& file, Layout& out) {
  const uint8_t* riff = b.at(0, 12);
  if (!riff || !is(riff, "RIFF") || !is(riff + 8, "AVI ")) return false;
  const uint64_t riff_end = std::min<uint64_t>(b.size(), 8 + uint64_t(u32(riff + 4)));
  // OpenDML films go on in further RIFF chunks.
  const uint64_t next = riff_end + (riff_end & 1);
  if (const uint8_t* more = b.at(next, 4); more && is(more, "RIFF")) return false;

  int streams = 0;
  bool ok = true, header = false;
  Span movi, idx;
  each_chunk(b, 12, riff_end, [&](const uint8_t* id, Span s, bool whole) {
    if (is(id, "idx1") && whole && idx.size == 0) idx = s;
    if (!is(id, "LIST") || s.size < 4) return true;
    const uint8_t* type = b.at(s.at, 4);
    if (!type) return false;
    if (is(type, "movi")) {
      if (movi.size == 0) movi = Span{s.at + 4, s.size - 4};
      return true;
    }
    if (!is(type, "hdrl")) return true;
    each_chunk(b, s.at + 4, s.at + s.size, [&](const uint8_t* hid, Span hs, bool) {
      const uint8_t* strl = hs.size >= 4 ? b.at(hs.at, 4) : nullptr;
      if (!is(hid, "LIST") || !strl || !is(strl, "strl")) return true;
      ++streams;
      bool video = false, mjpeg = false;
      each_chunk(b, hs.at + 4, hs.at + hs.size, [&](const uint8_t* sid, Span ss, bool) {
        if (is(sid, "strh") && ss.size >= 36) {
          const uint8_t* d = b.at(ss.at, 36);
          if (!d) return false;
          video = is(d, "vids");
          out.scale = u32(d + 20);
          out.rate = u32(d + 24);
          if (u32(d + 28) != 0) ok = false;  // a late start
          out.length = u32(d + 32);
        } else if (is(sid, "strf") && ss.size >= 20) {
          const uint8_t* d = b.at(ss.at, 20);
          if (!d) return false;
          out.width = int32_t(u32(d + 4));
          out.height = int32_t(u32(d + 8));
          mjpeg = is(d + 16, "MJPG") || is(d + 16, "mjpg");
        }
        return true;
      });
      ok = ok && video && mjpeg;
      header = true;
      return true;
    });
    return true;
  });
  if (!ok || !header || streams != 1 || movi.size == 0) return false;
  if (out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide) return false;
  if (out.scale == 0 || out.rate == 0) return false;

  if (idx.size > 0) {
    const Index got = read_index(b, file, idx, movi, out);
    if (got != Index::Absent) return got == Index::Used;
  }

  // Pictures of stream 00, in the file's order, also inside 'rec ' lists.
  // Those are one level deep; a file nesting them deeper is not ours (and
  // could otherwise run the stack out).
  uint64_t last = movi.at;
  auto walk = [&](auto&& self, Span in, int depth) -> void {
    each_chunk(b, in.at, in.at + in.size, [&](const uint8_t* id, Span s, bool whole) {
      if (s.at - last > kMaxGap) {
        ok = false;
        return false;
      }
      if (is(id, "LIST")) {
        const uint8_t* type = s.size >= 4 ? b.at(s.at, 4) : nullptr;
        if (type && is(type, "rec ")) {
          if (depth >= 2) ok = false;
          else self(self, Span{s.at + 4, s.size - 4}, depth + 1);
        }
      } else if (is_picture(id)) {
        if (s.size > kMaxPicture) {
          ok = false;
          return false;
        }
        // A picture cut short by the file's end is no picture.
        if (whole && s.size > 0) {
          if (out.frames.size() == kMaxPictures) {
            ok = false;
            return false;
          }
          out.frames.push_back({s, out.chunks});
          last = s.at + s.size;
        }
        ++out.chunks;
      } else if (is_other_stream(id)) {
        ok = false;  // another stream's data
      }
      return ok;
    });
  };
  walk(walk, movi, 0);
  return ok && !out.frames.empty();
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] void jump_out(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void keep_quiet(j_common_ptr) {}

class Decoder {
 public:
  Decoder() {
    info_.err = jpeg_std_error(&err_.mgr);
    err_.mgr.error_exit = jump_out;
    err_.mgr.output_message = keep_quiet;
    if (setjmp(err_.jump)) return;
    jpeg_create_decompress(&info_);
    ready_ = true;
  }
  ~Decoder() {
    if (ready_) jpeg_destroy_decompress(&info_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Whether the picture's header reads and gives this size, in colours we draw.
  bool fits(const uint8_t* data, size_t size, int width, int height) {
    if (!ready_ || size == 0) return false;
    if (setjmp(err_.jump)) {
      jpeg_abort_decompress(&info_);
      return false;
    }
    jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
    const bool read = jpeg_read_header(&info_, TRUE) == JPEG_HEADER_OK;
    // Motion JPEG is baseline: a progressive picture would hold all its
    // coefficients in memory, hundreds of megabytes at the largest size.
    const bool fit = read && int(info_.image_width) == width && int(info_.image_height) == height &&
                     !info_.progressive_mode &&
                     (info_.jpeg_color_space == JCS_YCbCr || info_.jpeg_color_space == JCS_GRAYSCALE ||
                      info_.jpeg_color_space == JCS_RGB);
    jpeg_abort_decompress(&info_);
    return fit;
  }

  // Decodes into `out`, which has the picture's size. Damaged data gives
  // what libjpeg makes of it; false when it gives up.
  bool decode(const uint8_t* data, size_t size, Pixmap& out) {
    if (!ready_ || size == 0) return false;
    if (setjmp(err_.jump)) {
      jpeg_abort_decompress(&info_);
      return false;
    }
    jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK || int(info_.image_width) != out.width ||
        int(info_.image_height) != out.height) {
      jpeg_abort_decompress(&info_);
      return false;
    }
    // Bytes B, G, R, X: a little-endian 0x..RRGGBB pixel.
    info_.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info_);
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(&out.pixels[size_t(info_.output_scanline) * size_t(out.width)]);
      if (jpeg_read_scanlines(&info_, &row, 1) != 1) break;
    }
    jpeg_abort_decompress(&info_);  // the rest of the data is not needed
    return true;
  }

 private:
  jpeg_decompress_struct info_{};
  JpegError err_{};
  bool ready_ = false;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "JCS_EXT_BGRX is 0x..RRGGBB only on little-endian machines");

using Wide = unsigned __int128;

// Saturated just past the longest film we play, as the film module has it.
Millis capped(Wide ms) { return ms > Wide(kMaxMediaLength + 1) ? kMaxMediaLength + 1 : Millis(ms); }
// Rounded to the nearest millisecond, as the film module counts.
Millis ticks_to_ms(uint64_t ticks, uint32_t scale, uint32_t rate) {
  return capped((Wide(ticks) * scale * 1000 + rate / 2) / rate);
}

class MotionJpegFilm final : public FilmEngine {
 public:
  MotionJpegFilm(std::shared_ptr<const ByteSource> file, Layout layout)
      : file_(std::move(file)), layout_(std::move(layout)) {
    const Layout& l = layout_;
    for (const Frame& f : l.frames) times_.push_back(ticks_to_ms(f.tick, l.scale, l.rate));
    length_ = times_.back() + ticks_to_ms(1, l.scale, l.rate);
    // The header's length, where it is shorter, as a damaged index can claim more.
    if (l.length > 0) {
      const Wide us = (Wide(l.length) * l.scale * 1000000 + l.rate / 2) / l.rate;
      length_ = std::min(length_, capped(us / 1000));
    }
  }

  // The checks the film module makes at its open, and those of this decoder.
  bool playable() {
    if (length_ <= 0 || length_ > kMaxMediaLength) return false;
    // The first picture's header decides; a later one that does not fit is
    // not shown, as the film is not read whole here.
    const Span& f = layout_.frames.front().data;
    const std::vector<uint8_t> head = file_->read_range(f.at, size_t(std::min<uint64_t>(f.size, kHeadBytes)));
    if (!decoder_.fits(head.data(), head.size(), layout_.width, layout_.height)) return false;
    show(0);
    return picture_ != nullptr;
  }

  Millis length_ms() const override { return length_; }
  int width() const override { return layout_.width; }
  int height() const override { return layout_.height; }
  bool has_sound() const override { return false; }
  int picture_index(Millis pos) const override {
    return std::max(0, int(std::upper_bound(times_.begin(), times_.end(), pos) - times_.begin()) - 1);
  }
  std::shared_ptr<const Pixmap> picture_at(Millis pos) override {
    show(picture_index(pos));
    return picture_;
  }
  Millis next_picture_time(Millis pos) const override {
    const size_t next = size_t(picture_index(pos)) + 1;
    return next < times_.size() ? times_[next] : -1;
  }
  std::shared_ptr<Voice> sound_from(Millis) override { return nullptr; }

 private:
  // A picture that does not decode leaves the one before it standing. The
  // picture handed out stays as it is while it is held.
  void show(int i) {
    if (i == shown_) return;
    shown_ = i;
    const Span& f = layout_.frames[size_t(i)].data;
    if (!spare_ || spare_.use_count() > 1) spare_ = std::make_shared<Pixmap>(layout_.width, layout_.height);
    data_ = file_->read_range(f.at, size_t(f.size));
    if (!decoder_.fits(data_.data(), data_.size(), layout_.width, layout_.height)) return;
    if (!decoder_.decode(data_.data(), data_.size(), *spare_)) return;
    std::swap(picture_, spare_);
  }

  static constexpr uint64_t kHeadBytes = 16384;
  std::shared_ptr<const ByteSource> file_;
  std::vector<uint8_t> data_;  // the picture being decoded
  Layout layout_;
  std::vector<Millis> times_;
  Millis length_ = 0;
  Decoder decoder_;
  std::shared_ptr<Pixmap> picture_, spare_;
  int shown_ = -1;
};

}  // namespace

std::unique_ptr<FilmEngine> open_motion_jpeg(const std::shared_ptr<const ByteSource>& file) {
  Layout layout;
  Peek peek(*file);
  if (!read_layout(peek, *file, layout)) return nullptr;
  auto film = std::make_unique<MotionJpegFilm>(file, std::move(layout));
  if (film->playable()) return film;
  return nullptr;  // not ours after all: the module tries
}

}  // namespace plat::media
