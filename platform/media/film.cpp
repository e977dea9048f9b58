#include "platform/media/film.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/media/media_errors.h"

namespace plat::media {
namespace {

constexpr int kMaxSide = 8192;

// A packet is read from the file where the demuxer found it, when it is
// decoded; only one whose bytes are not found there as they are (a palette
// the demuxer added, a packet pieced together) is kept in memory.
struct Packet {
  AVPacket* pkt;  // kept, or nullptr: read from `pos`
  int64_t pos;
  int size;
  int64_t pts;
  Millis t;    // presentation time
  Millis end;  // t plus duration
  bool key;
};

// Kept packets beyond this make the film too large to play.
constexpr int64_t kMaxKeptBytes = int64_t(64) << 20;
// Read this far without a packet, the rest of the file is taken to hold
// none: a film of zeros is not scanned to its end.
constexpr int64_t kMaxGap = int64_t(32) << 20;
// Packets read at open beyond this come from the film's index instead, so a
// long film opens as fast as a short one. A film without an index, or one
// whose index points past the file's end (it was cut), is read through.
constexpr int64_t kMaxOpenRead = int64_t(1) << 20;

// No picture or sound packet of a film comes near this; a chunk claiming
// more (a sparse file's zeros) would be read and held whole, again with
// every picture shown.
constexpr int kMaxPacket = 16 << 20;

// Whether the film's index names a chunk larger than any packet we hold.
bool oversized(const AVFormatContext* fmt) {
  for (unsigned s = 0; s < fmt->nb_streams; ++s) {
    for (int i = 0, n = avformat_index_get_entries_count(fmt->streams[s]); i < n; ++i) {
      const AVIndexEntry* e = avformat_index_get_entry(fmt->streams[s], i);
      if (e && e->size > kMaxPacket) return true;
    }
  }
  return false;
}

// Packets beyond this make a film too long to play: hours of pictures and
// sound, and the most whose list is kept in memory.
constexpr size_t kMaxPackets = 500000;

// The entries of a stream's index as the demuxer read them from the file.
struct IndexEntry {
  int64_t pos, ts;
  int size;
  bool key;
};

std::vector<IndexEntry> file_index(AVStream* st, int64_t file_size) {
  std::vector<IndexEntry> out;
  const int n = avformat_index_get_entries_count(st);
  for (int i = 0; i < n; ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(st, i);
    // An entry names its chunk's header; the packet follows it.
    if (!e || e->pos < 0 || e->size <= 0 || e->pos + 8 > file_size - e->size) return {};
    out.push_back({e->pos + 8, e->timestamp, e->size, (e->flags & AVINDEX_KEYFRAME) != 0});
  }
  return out;
}

struct FileInput {
  const ByteSource* file;
  int64_t pos = 0;
  int64_t since_packet = 0;  // bytes read since the last packet
  int64_t total = 0;
};

int read_file(void* opaque, uint8_t* buf, int size) {
  auto* m = static_cast<FileInput*>(opaque);
  if (m->since_packet > kMaxGap) return AVERROR_EOF;
  const int64_t left = int64_t(m->file->size()) - m->pos;
  if (left <= 0) return AVERROR_EOF;
  const size_t n = m->file->read(uint64_t(m->pos), buf, size_t(std::min<int64_t>(size, left)));
  if (n == 0) return AVERROR_EOF;
  m->pos += int64_t(n);
  m->since_packet += int64_t(n);
  m->total += int64_t(n);
  return int(n);
}

int64_t seek_file(void* opaque, int64_t offset, int whence) {
  auto* m = static_cast<FileInput*>(opaque);
  const int64_t size = int64_t(m->file->size());
  if (whence == AVSEEK_SIZE) return size;
  int64_t to = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: to += m->pos; break;
    case SEEK_END: to += size; break;
    default: return -1;
  }
  if (to < 0 || to > size) return -1;
  m->pos = to;
  return to;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The size of the film's index 'idx1', or -1 where it has none whole: a cut
// one would end the film early.
int64_t index_size(const ByteSource& file) {
  const std::vector<uint8_t> riff = file.read_range(0, 12);
  if (riff.size() != 12) return -1;
  const uint64_t end = std::min<uint64_t>(file.size(), 8 + uint64_t(le32(&riff[4])));
  uint64_t at = 12;
  // hdrl, movi, idx1, and perhaps a few JUNK chunks between.
  for (int n = 0; n < 16 && at + 8 <= end; ++n) {
    const std::vector<uint8_t> head = file.read_range(at, 8);
    if (head.size() != 8) return -1;
    const uint64_t size = le32(&head[4]);
    if (std::memcmp(head.data(), "idx1", 4) == 0) return size <= end - (at + 8) ? int64_t(size) : -1;
    at += 8 + size + (size & 1);
  }
  return -1;
}

bool looks_like_avi(const ByteSource& file) {
  const std::vector<uint8_t> b = file.read_range(0, 12);
  return b.size() == 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "AVI ", 4) == 0;
}

// Saturated just past the longest film we play, so sums of times cannot
// overflow; FFmpeg's own overflow (INT64_MIN) stays negative.
Millis bounded(int64_t ms) { return std::clamp<int64_t>(ms, -1, kMaxMediaLength + 1); }
Millis to_ms(int64_t ts, AVRational tb) { return bounded(av_rescale_q(ts, tb, AVRational{1, 1000})); }

AVCodecContext* open_decoder(const AVStream* st) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  c->thread_count = 1;
  if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

}  // namespace

struct Film::Core {
  std::shared_ptr<const ByteSource> file;
  AVPacket* read = nullptr;  // the packet last read from the file
  // Video packets in the file's order, which is the decoder's; sound packets
  // by time.
  std::vector<Packet> video, sound;
  // When each picture is due, in showing order. With B-frames the decoder
  // gives its pictures in this order, not in the packets' order, so the n-th
  // picture out of the decoder is the n-th here.
  std::vector<Millis> times;
  AVCodecContext* vdec = nullptr;
  AVCodecContext* adec = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* sws = nullptr;
  int width = 0, height = 0;
  Millis length = 0;
  // The picture last taken, and the buffer for the next one. A picture
  // handed out stays as it is while its holder keeps it: a spare still held
  // elsewhere is not written to.
  std::shared_ptr<Pixmap> picture, spare;
  std::vector<uint8_t> scratch;
  int shown = -1;  // the picture in `picture`
  // Each video packet's place in showing order, once its picture came out
  // of a decode from the first packet; -1 before. Packets carry their index
  // as their time, so a picture out of the decoder names its packet.
  std::vector<int> place;
  size_t sent = 0;      // video packets given to the decoder since the last start
  int last = -1;        // the place of the last picture out of the decoder
  bool counted = true;  // decoding ran from the first packet, so places are counted
  bool drained = false;
  bool have_picture = false;

  ~Core() {
    for (auto* list : {&video, &sound})
      for (Packet& p : *list) av_packet_free(&p.pkt);
    av_packet_free(&read);
    avcodec_free_context(&vdec);
    avcodec_free_context(&adec);
    av_frame_free(&frame);
    sws_freeContext(sws);
  }

  // The packet's bytes, from memory or the file; valid until the next call.
  // A file cut short since it was opened gives zeros, which the decoder
  // takes as damage.
  const AVPacket* fetch(const Packet& p) {
    if (p.pkt) return p.pkt;
    if (!read && !(read = av_packet_alloc())) return nullptr;
    av_packet_unref(read);
    if (av_new_packet(read, p.size) < 0) return nullptr;
    const size_t got = file->read(uint64_t(p.pos), read->data, size_t(p.size));
    std::memset(read->data + got, 0, size_t(p.size) - got);
    read->pts = p.pts;
    if (p.key) read->flags |= AV_PKT_FLAG_KEY;
    return read;
  }

  void take_picture() {
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide || frame->height > kMaxSide) return;
    sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                               AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return;
    if (!spare || spare.use_count() > 1) spare = std::make_shared<Pixmap>();
    Pixmap& out = *spare;
    if (out.width != width || out.height != height) out = Pixmap(width, height);
    // swscale writes whole SIMD blocks, past the end of a row whose width is
    // no multiple of them: such rows go through aligned rows of our own,
    // with room. Rows of whole blocks are written in place.
    const bool in_place = width % 64 == 0 && reinterpret_cast<uintptr_t>(out.pixels.data()) % 16 == 0;
    const size_t row = in_place ? size_t(width) * 4 : (size_t(width) * 4 + 63) & ~size_t(63);
    uint8_t* rows = reinterpret_cast<uint8_t*>(out.pixels.data());
    if (!in_place) {
      scratch.resize(row * size_t(height) + 128);
      rows = scratch.data() + (64 - reinterpret_cast<uintptr_t>(scratch.data()) % 64) % 64;
    }
    uint8_t* dst[4] = {rows, nullptr, nullptr, nullptr};
    int stride[4] = {int(row), 0, 0, 0};
    if (sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride) <= 0) return;
    if (!in_place) {
      for (int y = 0; y < height; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * size_t(width), rows + size_t(y) * row, size_t(width) * 4);
    }
    std::swap(picture, spare);
    have_picture = true;
  }

  int place_of(size_t k) const { return place[k] >= 0 ? place[k] : int(k); }

  // Starts decoding afresh at the key frame k. Where its place was never
  // seen, the film is taken to show its pictures in the file's order.
  void start_at(size_t k) {
    avcodec_flush_buffers(vdec);
    sent = k;
    last = place_of(k) - 1;
    counted = k == 0;
    drained = false;
  }

  // Decodes until picture i has come out, starting over from a key frame
  // when the way there is backwards or long. A picture the decoder drops
  // leaves the one before it standing.
  void decode_to(int i) {
    if (i == shown) return;
    // A key frame comes out no earlier than its place in the file, so the
    // one for picture i lies at or before index i.
    size_t k = std::min(size_t(i), video.size() - 1);
    while (k > 0 && !(video[k].key && place_of(k) <= i)) --k;
    if (i <= last || k > sent) start_at(k);
    while (last < i) {
      if (sent < video.size()) {
        const AVPacket* pkt = fetch(video[sent++]);
        if (!pkt || avcodec_send_packet(vdec, pkt) < 0) continue;
      } else if (!drained) {
        drained = true;
        avcodec_send_packet(vdec, nullptr);
      } else {
        break;
      }
      while (avcodec_receive_frame(vdec, frame) == 0) {
        int at = last + 1;
        const int64_t tag = frame->pts;
        if (tag >= 0 && tag < int64_t(video.size())) {
          if (counted) place[size_t(tag)] = at;
          else if (place[size_t(tag)] >= 0) at = place[size_t(tag)];
        }
        if (at == i) {
          take_picture();
          shown = i;
        }
        last = std::max(last, at);
        av_frame_unref(frame);
      }
    }
    if (last >= i) shown = i;
  }
};

namespace {

// The film's sound, decoded packet by packet as the mixer asks for it.
class FilmSound : public Voice {
 public:
  FilmSound(std::shared_ptr<Film::Core> core, Millis from) : core_(std::move(core)) {
    avcodec_flush_buffers(core_->adec);
    left_ = frame_at(core_->length) - frame_at(from);
    size_t i = 0;
    while (i < core_->sound.size() && core_->sound[i].end <= from) ++i;
    next_ = i;
    if (i < core_->sound.size()) skip_ = std::max<int64_t>(0, frame_at(from) - frame_at(core_->sound[i].t));
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, kRate, &core_->adec->ch_layout,
                            core_->adec->sample_fmt, core_->adec->sample_rate, 0, nullptr) < 0)
      swr_ = nullptr;
    if (swr_ && core_->adec->ch_layout.nb_channels == 1) {
      // Mono goes to both sides at full level, not at -3 dB.
      const double m[2] = {1.0, 1.0};
      swr_set_matrix(swr_, m, 1);
    }
    // The same converter as the WAVs (swresample's own leaves images at
    // -41 dB); swresample's if this FFmpeg was built without it.
    if (swr_ && av_opt_set_int(swr_, "resampler", SWR_ENGINE_SOXR, 0) >= 0 && swr_init(swr_) >= 0) return;
    if (swr_ && (av_opt_set_int(swr_, "resampler", SWR_ENGINE_SWR, 0) < 0 || swr_init(swr_) < 0)) swr_free(&swr_);
  }
  ~FilmSound() override { swr_free(&swr_); }

  bool render(float* out, int frames) override {
    int done = 0;
    while (done < frames && left_ > 0) {
      if (read_ == fifo_.size() / kChannels && !refill()) break;
      const int64_t have = int64_t(fifo_.size() / kChannels - read_);
      const int n = int(std::min<int64_t>({frames - done, have, left_}));
      std::copy_n(fifo_.begin() + int64_t(read_) * kChannels, size_t(n) * kChannels,
                  out + size_t(done) * kChannels);
      read_ += size_t(n);
      done += n;
      left_ -= n;
    }
    return done == frames && left_ > 0;
  }

 private:
  // Decodes the next packet (or drains) into the fifo; false at the end.
  bool refill() {
    fifo_.clear();
    read_ = 0;
    if (!swr_) return false;
    while (fifo_.empty()) {
      if (next_ < core_->sound.size()) {
        const AVPacket* pkt = core_->fetch(core_->sound[next_++]);
        if (!pkt || avcodec_send_packet(core_->adec, pkt) < 0) continue;
      } else if (!drained_) {
        drained_ = true;
        avcodec_send_packet(core_->adec, nullptr);
      } else {
        convert(nullptr, 0);
        trim();
        return !fifo_.empty();
      }
      AVFrame* f = core_->frame;
      while (avcodec_receive_frame(core_->adec, f) == 0) {
        convert(const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        av_frame_unref(f);
      }
      trim();
    }
    return true;
  }

  void convert(const uint8_t** in, int n) {
    const int cap = swr_get_out_samples(swr_, n);
    if (cap <= 0) return;
    const size_t at = fifo_.size();
    fifo_.resize(at + size_t(cap) * kChannels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(fifo_.data() + at);
    const int got = swr_convert(swr_, &dst, cap, in, n);
    fifo_.resize(at + size_t(std::max(got, 0)) * kChannels);
  }

  // Drops what lies before the position the sound started from.
  void trim() {
    const int64_t drop = std::min<int64_t>(skip_, int64_t(fifo_.size() / kChannels));
    fifo_.erase(fifo_.begin(), fifo_.begin() + drop * kChannels);
    skip_ -= drop;
  }

  std::shared_ptr<Film::Core> core_;
  SwrContext* swr_ = nullptr;
  std::vector<float> fifo_;
  size_t read_ = 0, next_ = 0;
  int64_t skip_ = 0, left_ = 0;
  bool drained_ = false;
};

}  // namespace

Film::Film(std::shared_ptr<const ByteSource> file, const std::string& name) : core_(std::make_shared<Core>()) {
  av_log_set_level(AV_LOG_QUIET);
  if (!looks_like_avi(*file)) throw unsupported_format(name);
  core_->file = file;
  // The demuxer reads the index whole at its open.
  const int64_t index_bytes = index_size(*file);
  if (index_bytes / 16 > int64_t(kMaxPackets)) throw too_large(name);

  FileInput in{file.get()};
  constexpr int kBuf = 32768;
  auto* buf = static_cast<uint8_t*>(av_malloc(kBuf));
  AVIOContext* io = buf ? avio_alloc_context(buf, kBuf, 0, &in, read_file, nullptr, seek_file) : nullptr;
  AVFormatContext* fmt = io ? avformat_alloc_context() : nullptr;
  if (!fmt) {
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    if (!io) av_free(buf);
    throw unknown_error();
  }
  fmt->pb = io;
  fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  auto cleanup = [&] {
    avformat_close_input(&fmt);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  };
  // Only the AVI demuxer: nothing in the file may make FFmpeg open other files.
  if (avformat_open_input(&fmt, nullptr, av_find_input_format("avi"), nullptr) < 0) {
    cleanup();
    throw damaged_file(name);
  }
  if (oversized(fmt)) {
    cleanup();
    throw too_large(name);
  }
  const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int ai = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, vi, nullptr, 0);
  Core& c = *core_;
  if (vi >= 0) {
    const AVCodecParameters* p = fmt->streams[vi]->codecpar;
    if (p->width > 0 && p->height > 0 && p->width <= kMaxSide && p->height <= kMaxSide) {
      c.vdec = open_decoder(fmt->streams[vi]);
      c.width = p->width;
      c.height = p->height;
    }
  }
  if (ai >= 0) {
    // A damaged header can claim a rate that would stretch a few bytes into
    // hours of sound: such a film is shown silent.
    const AVCodecParameters* p = fmt->streams[ai]->codecpar;
    if (p->sample_rate >= 4000 && p->sample_rate <= 192000 && p->ch_layout.nb_channels >= 1 &&
        p->ch_layout.nb_channels <= 8)
      c.adec = open_decoder(fmt->streams[ai]);
  }
  const bool unknown_codec = vi >= 0 && !c.vdec;
  // Nothing is read yet: what the index holds now came from the file.
  std::vector<IndexEntry> vindex, aindex;
  if (c.vdec && index_bytes >= 0) vindex = file_index(fmt->streams[vi], int64_t(file->size()));
  if (c.adec) aindex = file_index(fmt->streams[ai], int64_t(file->size()));
  const int pcm_bytes = c.adec ? av_get_bits_per_sample(c.adec->codec_id) / 8 * c.adec->ch_layout.nb_channels : 0;
  // Sound other than plain PCM counts its index in units the demuxer does
  // not say: such a film is read through.
  const bool indexed = c.vdec && !vindex.empty() && (!c.adec || (!aindex.empty() && pcm_bytes > 0));
  const int64_t header_read = in.total;
  int64_t next_vts = 0, next_sample = 0;  // the first picture and sample not read yet
  bool rest_from_index = false;
  // Plain PCM says its duration by its size.
  auto pcm_end = [&](Millis t, int size) {
    return pcm_bytes > 0 && c.adec->sample_rate > 0 ? bounded(t + Millis(size) / pcm_bytes * 1000 / c.adec->sample_rate) : t;
  };

  // A truncated film still claims its full length, and a damaged index can
  // claim hours: the end is the earlier of the two.
  const Millis claimed = fmt->duration > 0 ? bounded(fmt->duration / (AV_TIME_BASE / 1000)) : -1;
  AVPacket* pkt = av_packet_alloc();
  int64_t kept = 0;
  std::vector<uint8_t> check;
  bool too_many = false;
  while (pkt && av_read_frame(fmt, pkt) >= 0) {
    in.since_packet = 0;
    const bool v = c.vdec && pkt->stream_index == vi;
    const bool a = c.adec && pkt->stream_index == ai;
    if ((!v && !a) || (pkt->flags & AV_PKT_FLAG_CORRUPT) || pkt->size <= 0) {
      av_packet_unref(pkt);
      continue;
    }
    const AVRational tb = fmt->streams[pkt->stream_index]->time_base;
    std::vector<Packet>& list = v ? c.video : c.sound;
    int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    Millis t = ts != AV_NOPTS_VALUE ? to_ms(ts, tb) : (list.empty() ? 0 : list.back().end);
    Millis end = bounded(t + (pkt->duration > 0 ? to_ms(pkt->duration, tb) : 0));
    if (a && pkt->duration <= 0) end = pcm_end(t, pkt->size);
    if (pkt->dts != AV_NOPTS_VALUE) {
      if (v) next_vts = pkt->dts + 1;
      else if (c.adec->sample_rate > 0)
        next_sample = av_rescale_q(pkt->dts + std::max<int64_t>(pkt->duration, 1), tb, AVRational{1, c.adec->sample_rate});
    }
    const double fps = v ? av_q2d(fmt->streams[vi]->avg_frame_rate) : 0;
    if (end <= t && fps > 0) end = bounded(t + Millis(std::min(1000.0 / fps, double(kMaxMediaLength))));
    if (t < 0) {
      av_packet_unref(pkt);
      continue;
    }
    Packet entry{nullptr, pkt->pos, pkt->size, pkt->pts, t, std::max(end, t), (pkt->flags & AV_PKT_FLAG_KEY) != 0};
    bool in_file = pkt->pos >= 0 && pkt->side_data_elems == 0;
    if (in_file) {
      check.resize(size_t(pkt->size));
      in_file = file->read(uint64_t(pkt->pos), check.data(), check.size()) == check.size() &&
                std::memcmp(check.data(), pkt->data, check.size()) == 0;
    }
    if (!in_file) {
      kept += pkt->size;
      if (kept > kMaxKeptBytes) {
        too_many = true;
        av_packet_unref(pkt);
        break;
      }
      entry.pkt = av_packet_clone(pkt);
      if (!entry.pkt) {
        av_packet_unref(pkt);
        continue;
      }
    }
    av_packet_unref(pkt);
    list.push_back(entry);
    if (c.video.size() + c.sound.size() > kMaxPackets) {
      too_many = true;
      break;
    }
    if (v && indexed && in.total - header_read > kMaxOpenRead) {
      rest_from_index = true;
      break;
    }
  }
  av_packet_free(&pkt);
  if (rest_from_index) {
    const AVStream* vs = fmt->streams[vi];
    const double fps = av_q2d(vs->avg_frame_rate);
    for (const IndexEntry& e : vindex) {
      if (e.ts < next_vts) continue;
      const Millis t = to_ms(e.ts, vs->time_base);
      Millis end = to_ms(e.ts + 1, vs->time_base);
      if (end <= t && fps > 0) end = bounded(t + Millis(std::min(1000.0 / fps, double(kMaxMediaLength))));
      if (t >= 0) c.video.push_back({nullptr, e.pos, e.size, e.ts, t, std::max(end, t), e.key});
    }
    // PCM's place is its bytes before it, whatever the index counts in.
    int64_t sample = 0;
    for (const IndexEntry& e : aindex) {
      const int64_t from = sample;
      sample += e.size / pcm_bytes;
      if (from < next_sample) continue;
      const Millis t = to_ms(from, AVRational{1, c.adec->sample_rate});
      c.sound.push_back({nullptr, e.pos, e.size, from, t, std::max(pcm_end(t, e.size), t), true});
    }
  }
  cleanup();

  c.frame = av_frame_alloc();
  for (size_t i = 0; i < c.video.size(); ++i) {
    c.times.push_back(c.video[i].t);
    c.video[i].pts = int64_t(i);
    if (c.video[i].pkt) c.video[i].pkt->pts = int64_t(i);
  }
  c.place.assign(c.video.size(), -1);
  std::sort(c.times.begin(), c.times.end());
  for (const Packet& p : c.video) c.length = std::max(c.length, p.end);
  for (const Packet& p : c.sound) c.length = std::max(c.length, p.end);
  if (claimed > 0) c.length = std::min(c.length, claimed);
  if (!c.video.empty()) c.video.front().key = true;
  if (!c.frame) throw unknown_error();
  if (c.video.empty() && c.sound.empty()) throw unknown_codec ? unsupported_format(name) : damaged_file(name);
  if (c.length > kMaxMediaLength || too_many) throw too_large(name);
  // A film whose first picture does not decode has nothing to show.
  if (!c.video.empty() && (c.decode_to(0), !c.have_picture)) throw damaged_file(name);
}

Film::~Film() = default;

Millis Film::length_ms() const { return core_->length; }
int Film::width() const { return core_->width; }
int Film::height() const { return core_->height; }
bool Film::has_sound() const { return core_->adec && !core_->sound.empty(); }

int Film::picture_index(Millis pos) const {
  const auto& v = core_->times;
  return std::max(0, int(std::upper_bound(v.begin(), v.end(), pos) - v.begin()) - 1);
}

std::shared_ptr<const Pixmap> Film::picture_at(Millis pos) {
  if (core_->video.empty()) return nullptr;
  core_->decode_to(picture_index(pos));
  return core_->have_picture ? core_->picture : nullptr;
}

Millis Film::next_picture_time(Millis pos) const {
  const size_t next = size_t(picture_index(pos)) + 1;
  return next < core_->times.size() ? core_->times[next] : -1;
}

std::shared_ptr<Voice> Film::sound_from(Millis pos) {
  if (!has_sound()) return nullptr;
  return std::make_shared<FilmSound>(core_, pos);
}

}  // namespace plat::media
