/*
 * Builds sound, MIDI and film files in memory for tests, and holds the measuring and set-up
 * helpers used to check how they play. WAV and MIDI bytes are put together by hand; films and
 * compressed sound go through FFmpeg's encoders and muxers into a scratch file that is read back
 * and deleted. Some builders then patch or stretch such bytes to make files that are very long or
 * very large. The fixture ties playback to a virtual clock and a capturing sink, so a test moves
 * time itself and looks at what was mixed.
 */
#include "tests/common/media_files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/simple_sound.h"

namespace media_test {

using namespace plat::media;

namespace {

// RIFF numbers have the low byte first, while put_be below writes the high byte first, as MIDI
// files need.
void put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void put_be(Bytes& b, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
// Writes exactly four characters and no terminator, so the tag must have at least four, as "fmt "
// does with its space.
void text(Bytes& b, const char* s) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(s[i]));
}

}  // namespace

// The sample count is worked out in 64 bits: ten minutes at 8000 Hz is 8000 * 600000 = 4.8 billion
// before the division, too much for an int.
std::vector<float> tone(double freq, double amp, int rate, int ms) {
  std::vector<float> s(size_t(int64_t(rate) * ms / 1000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(amp * std::sin(2 * M_PI * freq * double(i) / rate));
  return s;
}

// The samples are interleaved, so their number already covers all channels. The header is 44
// bytes, and the RIFF length leaves out the first 8 of them, hence 36 plus the data.
// hostile_media() patches the result by these fixed offsets.
Bytes wav(const std::vector<float>& samples, int channels, int rate, int bits) {
  const int bytes = bits / 8;
  const uint32_t data = uint32_t(samples.size()) * uint32_t(bytes);
  Bytes b;
  text(b, "RIFF");
  put32(b, 36 + data);
  text(b, "WAVE");
  text(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, uint32_t(channels));
  put32(b, uint32_t(rate));
  put32(b, uint32_t(rate * channels * bytes));
  put16(b, uint32_t(channels * bytes));
  put16(b, uint32_t(bits));
  text(b, "data");
  put32(b, data);
  for (float s : samples) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128: -1 becomes 1, silence 128 and +1 becomes 255.
      b.push_back(uint8_t(std::lrint(c * 127.0f) + 128));
    } else {
      put16(b, uint16_t(int16_t(std::lrint(c * 32767.0f))));
    }
  }
  return b;
}

Bytes tone_wav(double freq, int ms, double amp, int rate) { return wav(tone(freq, amp, rate, ms), 1, rate); }

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last byte. The groups come out lowest first, so they wait in tmp and are
// written backwards; 192 becomes 0x81 0x40. Zero still gives one byte, which is why the loop tests
// at its end.
void put_vlq(Bytes& b, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  do {
    tmp[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) b.push_back(uint8_t(tmp[n] | (n ? 0x80 : 0)));
}

// Puts the delta time ahead of the bytes and leaves them as they are, so the caller must give a
// complete event.
MidiTrack& MidiTrack::raw(uint32_t delta, std::initializer_list<uint8_t> bytes) {
  put_vlq(body, delta);
  body.insert(body.end(), bytes);
  return *this;
}
// The length becomes the delta of the note-off, so the next event's delta counts from the end of
// this note. A note of 192 ticks at 96 ticks a beat lasts two beats.
MidiTrack& MidiTrack::note(uint32_t delta, int ch, int key, int vel, uint32_t length) {
  raw(delta, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(vel)});
  return raw(length, {uint8_t(0x80 | ch), uint8_t(key), 0});
}
MidiTrack& MidiTrack::program(uint32_t delta, int ch, int p) { return raw(delta, {uint8_t(0xC0 | ch), uint8_t(p)}); }
// Microseconds for a quarter note, in three bytes; 0xFFFFFF, nearly 16.8 seconds, is the slowest
// tempo that fits.
MidiTrack& MidiTrack::tempo(uint32_t delta, uint32_t us) {
  return raw(delta, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}
MidiTrack& MidiTrack::end(uint32_t delta) { return raw(delta, {0xFF, 0x2F, 0x00}); }

// Each track's length is taken from its finished body, and no end-of-track event is added here:
// the caller closes each track with end().
Bytes smf(int format, uint16_t division, const std::vector<MidiTrack>& tracks) {
  Bytes b;
  text(b, "MThd");
  put_be(b, 6, 4);
  put_be(b, uint32_t(format), 2);
  put_be(b, uint32_t(tracks.size()), 2);
  put_be(b, division, 2);
  for (const MidiTrack& t : tracks) {
    text(b, "MTrk");
    put_be(b, uint32_t(t.body.size()), 4);
    b.insert(b.end(), t.body.begin(), t.body.end());
  }
  return b;
}

namespace {

void check(int rc, const char* what) {
  if (rc < 0) throw std::runtime_error(std::string("avi fixture: ") + what);
}

// Sends one frame and writes all packets the encoder has ready, which may be none when it holds
// pictures back. A null frame flushes the encoder, so what it still held comes out. Times are
// rescaled because the muxer may change the stream's time base when the header is written.
void write_packets(AVCodecContext* enc, AVFrame* frame, AVFormatContext* fmt, AVStream* st) {
  check(avcodec_send_frame(enc, frame), "send frame");
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(enc, pkt) == 0) {
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    check(av_interleaved_write_frame(fmt, pkt), "write");
  }
  av_packet_free(&pkt);
}

// A file of our own for FFmpeg's muxers to write, and what they wrote.
std::string scratch_path(const char* ext) {
  // The process id keeps test programs that run side by side apart. Within one process the name is
  // the same for each extension, so a file must be taken before the next is made.
  return (std::filesystem::temp_directory_path() / ("pralo_" + std::to_string(::getpid()) + "." + ext)).string();
}
Bytes take_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(path);
  return out;
}

}  // namespace

// Encodes one picture for each colour, and with tone_hz above zero a 16-bit mono tone beside it,
// one block of sound after each picture. The video stream is added first, and hostile_media()
// relies on that when it patches the first stream header.
Bytes avi(const FilmRecipe& setup) {
  const std::string path = scratch_path("avi");
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* fmt = nullptr;
  check(avformat_alloc_output_context2(&fmt, nullptr, "avi", path.c_str()), "context");

  const AVCodec* vcodec = avcodec_find_encoder_by_name(setup.codec.c_str());
  if (!vcodec) throw std::runtime_error("avi fixture: no encoder " + setup.codec);
  AVStream* vs = avformat_new_stream(fmt, nullptr);
  AVCodecContext* venc = avcodec_alloc_context3(vcodec);
  venc->width = setup.width;
  venc->height = setup.height;
  // The MJPEG encoder wants full-range YUV; the others get the usual limited range.
  venc->pix_fmt = vcodec->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  venc->time_base = AVRational{1, setup.fps};
  // A fixed quantiser of 2 instead of a bit rate keeps the decoded colours close to the recipe's.
  venc->flags |= AV_CODEC_FLAG_QSCALE;
  venc->global_quality = FF_QP2LAMBDA * 2;
  venc->max_b_frames = setup.b_frames;
  venc->gop_size = setup.gop;
  venc->thread_count = 1;
  // Every change of colour is a change of scene; without this the encoders
  // would make each picture a key frame and leave out the B-frames.
  AVDictionary* opts = nullptr;
  if (vcodec->id == AV_CODEC_ID_H264) av_dict_set(&opts, "x264-params", "scenecut=0:b-adapt=0", 0);
  else av_dict_set(&opts, "sc_threshold", "1000000000", 0);
  const int opened = avcodec_open2(venc, vcodec, &opts);
  // The dictionary is freed before the result is checked, as check() may throw.
  av_dict_free(&opts);
  check(opened, "open video encoder");
  // Copied only after the encoder is open, because opening fills in the codec's extra data that
  // the file header needs.
  avcodec_parameters_from_context(vs->codecpar, venc);
  vs->time_base = venc->time_base;

  AVStream* as = nullptr;
  AVCodecContext* aenc = nullptr;
  if (setup.tone_hz > 0) {
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    as = avformat_new_stream(fmt, nullptr);
    aenc = avcodec_alloc_context3(acodec);
    aenc->sample_fmt = AV_SAMPLE_FMT_S16;
    aenc->sample_rate = setup.audio_rate;
    aenc->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    aenc->time_base = AVRational{1, setup.audio_rate};
    check(avcodec_open2(aenc, acodec, nullptr), "open pcm");
    avcodec_parameters_from_context(as->codecpar, aenc);
    as->time_base = aenc->time_base;
  }
  check(avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "avio");
  // Both streams must exist with their parameters by now, since the header describes them.
  check(avformat_write_header(fmt, nullptr), "header");

  AVFrame* pic = av_frame_alloc();
  pic->format = venc->pix_fmt;
  pic->width = setup.width;
  pic->height = setup.height;
  check(av_frame_get_buffer(pic, 0), "picture");
  SwsContext* sws = sws_getContext(setup.width, setup.height, AV_PIX_FMT_RGB24, setup.width, setup.height,
                                   venc->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
  // swscale reads whole SIMD blocks, past the end of the last row.
  std::vector<uint8_t> rgb(size_t(setup.width * setup.height * 3) + 64);
  const int per_frame = setup.audio_rate / setup.fps;
  const std::vector<float> sound =
      tone(setup.tone_hz, 0.5, setup.audio_rate, int(setup.colours.size()) * 1000 / setup.fps);
  for (size_t i = 0; i < setup.colours.size(); ++i) {
    for (size_t p = 0; p + 3 <= size_t(setup.width * setup.height * 3); p += 3) {
      rgb[p] = uint8_t(plat::red(setup.colours[i]));
      rgb[p + 1] = uint8_t(plat::green(setup.colours[i]));
      rgb[p + 2] = uint8_t(plat::blue(setup.colours[i]));
    }
    const uint8_t* src[1] = {rgb.data()};
    const int stride[1] = {setup.width * 3};
    // The encoder may still refer to the last picture's buffer; this gives the frame a new one in
    // that case, so that painting the next colour does not change a picture still waiting.
    check(av_frame_make_writable(pic), "writable");
    sws_scale(sws, src, stride, 0, setup.height, pic->data, pic->linesize);
    pic->pts = int64_t(i);
    write_packets(venc, pic, fmt, vs);
    if (aenc) {
      AVFrame* a = av_frame_alloc();
      a->format = AV_SAMPLE_FMT_S16;
      a->ch_layout = AV_CHANNEL_LAYOUT_MONO;
      a->sample_rate = setup.audio_rate;
      a->nb_samples = per_frame;
      check(av_frame_get_buffer(a, 0), "sound");
      auto* d = reinterpret_cast<int16_t*>(a->data[0]);
      for (int s = 0; s < per_frame; ++s) d[s] = int16_t(std::lrint(sound[size_t(i) * size_t(per_frame) + size_t(s)] * 32767));
      // Sound times count samples: at 22050 Hz and ten pictures a second a block has 2205, so the
      // block of picture 3 starts at 6615.
      a->pts = int64_t(i) * per_frame;
      write_packets(aenc, a, fmt, as);
      av_frame_free(&a);
    }
  }
  // Both encoders are flushed before the trailer, or pictures held back for B-frames would be
  // lost. The trailer in turn needs the file still open, as it writes the index and fills in the
  // lengths.
  write_packets(venc, nullptr, fmt, vs);
  if (aenc) write_packets(aenc, nullptr, fmt, as);
  check(av_write_trailer(fmt), "trailer");
  avio_closep(&fmt->pb);
  sws_freeContext(sws);
  av_frame_free(&pic);
  avcodec_free_context(&venc);
  avcodec_free_context(&aenc);
  avformat_free_context(fmt);

  return take_file(path);
}

// Encodes the mono samples with the named FFmpeg encoder, the same signal in each channel. The
// encoder's first listed sample format is used, and one that the switch below does not know
// throws.
Bytes encoded_wav(const std::vector<float>& mono, int channels, int rate, const std::string& codec) {
  const std::string path = scratch_path("wav");
  av_log_set_level(AV_LOG_QUIET);
  const AVCodec* c = avcodec_find_encoder_by_name(codec.c_str());
  if (!c || !c->sample_fmts) throw std::runtime_error("wav fixture: no encoder " + codec);
  AVFormatContext* fmt = nullptr;
  check(avformat_alloc_output_context2(&fmt, nullptr, "wav", path.c_str()), "context");
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(c);
  enc->sample_fmt = c->sample_fmts[0];
  enc->sample_rate = rate;
  av_channel_layout_default(&enc->ch_layout, channels);
  enc->time_base = AVRational{1, rate};
  check(avcodec_open2(enc, c, nullptr), "open sound encoder");
  check(avcodec_parameters_from_context(st->codecpar, enc), "parameters");
  st->time_base = enc->time_base;
  check(avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "avio");
  check(avformat_write_header(fmt, nullptr), "header");
  // Samples written by hand in the encoder's own layout.
  const int per = enc->frame_size > 0 ? enc->frame_size : 1024;
  for (size_t at = 0; at < mono.size(); at += size_t(per)) {
    AVFrame* f = av_frame_alloc();
    f->format = enc->sample_fmt;
    f->sample_rate = rate;
    check(av_channel_layout_copy(&f->ch_layout, &enc->ch_layout), "layout");
    f->nb_samples = per;
    check(av_frame_get_buffer(f, 0), "sound");
    const bool planar = av_sample_fmt_is_planar(enc->sample_fmt);
    for (int i = 0; i < per; ++i) {
      const float v = at + size_t(i) < mono.size() ? mono[at + size_t(i)] : 0.0f;
      for (int ch = 0; ch < channels; ++ch) {
        uint8_t* base = f->data[planar ? ch : 0];
        // Planar formats have a plane for each channel, packed ones interleave them in the first:
        // in stereo, sample 3 of channel 1 is at index 7.
        const int k = planar ? i : i * channels + ch;
        switch (enc->sample_fmt) {
          case AV_SAMPLE_FMT_U8: base[k] = uint8_t(std::lrint(v * 127) + 128); break;
          case AV_SAMPLE_FMT_S16:
          case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(base)[k] = int16_t(std::lrint(v * 32767)); break;
          // Scaled in double, because a float cannot hold 2147483647 and would round it up past
          // the largest int32_t.
          case AV_SAMPLE_FMT_S32: reinterpret_cast<int32_t*>(base)[k] = int32_t(std::lrint(double(v) * 2147483647.0)); break;
          case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(base)[k] = v; break;
          default: throw std::runtime_error("wav fixture: sample format of " + codec);
        }
      }
    }
    f->pts = int64_t(at);
    write_packets(enc, f, fmt, st);
    av_frame_free(&f);
  }
  write_packets(enc, nullptr, fmt, st);
  check(av_write_trailer(fmt), "trailer");
  avio_closep(&fmt->pb);
  avcodec_free_context(&enc);
  avformat_free_context(fmt);
  return take_file(path);
}

// Writes a film of up to `size` bytes by repeating the chunks of a small AVI, with each picture
// chunk stretched to at least picture_chunk bytes. Returns how many repeats were written, which
// may be fewer than asked for. Throws if not even one fits, or if the size needs more than the 32
// bits that AVI lengths have.
uint32_t write_grown_film(const Bytes& film, const std::string& name, uint32_t picture_chunk, uint64_t size,
                          uint32_t repeats) {
  auto u32 = [](const Bytes& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("grown film: cut short");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  };
  // Gives the length of b when the tag is not there, which callers take as the end.
  auto find = [](const Bytes& b, const char* tag, size_t from) {
    return size_t(std::search(b.begin() + std::ptrdiff_t(from), b.end(), tag, tag + 4) - b.begin());
  };
  struct Chunk {
    size_t at;  // its data in `film`
    uint32_t size, written;
  };
  const size_t movi = find(film, "movi", 0);
  if (movi < 8 || movi == film.size()) throw std::runtime_error("grown film: no movi");
  // The list's length stands just before the 'movi' tag and counts from the tag.
  const size_t movi_end = std::min(film.size(), movi + u32(film, movi - 4));
  std::vector<Chunk> chunks;
  for (size_t at = movi + 4; at + 8 <= movi_end;) {
    const uint32_t n = u32(film, at + 4);
    if (n > film.size() - (at + 8)) throw std::runtime_error("grown film: a chunk cut short");
    // Picture chunks have names like 00dc or 00db, and sound ones like 01wb. Only names that start
    // with two digits are kept, and sound keeps its own length.
    const bool picture = film[at + 2] == 'd' && (film[at + 3] == 'c' || film[at + 3] == 'b');
    if (std::isdigit(film[at]) && std::isdigit(film[at + 1]))
      chunks.push_back({at + 8, n, picture ? std::max(picture_chunk, n + (n & 1)) : n});
    // Chunks are padded to an even length, but the length field leaves the padding out.
    at += 8 + n + (n & 1);
  }
  uint64_t per_repeat = 0;
  // Each chunk costs its 8-byte header, its padded data and 16 bytes in the index. A picture of
  // 1000 and a sound of 441 bytes make 1024 + 466 = 1490 a repeat.
  for (const Chunk& c : chunks) per_repeat += 8 + c.written + (c.written & 1) + 16;
  const size_t head = movi - 8;
  if (chunks.empty() || size < head + 20) throw std::runtime_error("grown film: no room");
  // The 12 bytes are the LIST header with its 'movi' tag, and the 8 are the index header.
  repeats = uint32_t(std::min<uint64_t>(repeats, (size - head - 12 - 8) / per_repeat));
  if (repeats == 0 || size >= uint64_t(1) << 32) throw std::runtime_error("grown film: no room");

  // The lengths of the film, each of its streams and its extended header, times the repeats.
  Bytes out(film.begin(), film.begin() + std::ptrdiff_t(head));
  auto put_at = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  // Multiplies a field in each chunk of that tag, counting the offset from behind the 8-byte chunk
  // header. There is one strh for each stream, hence the loop; a tag that is missing changes
  // nothing.
  auto times = [&](const char* tag, size_t offset) {
    for (size_t at = find(out, tag, 0); at < out.size(); at = find(out, tag, at + 4))
      put_at(at + 8 + offset, u32(out, at + 8 + offset) * repeats);
  };
  times("avih", 16);
  times("strh", 32);
  times("dmlh", 0);
  // per_repeat includes the index entries, so their 16 bytes each come off again; the 4 is the
  // 'movi' tag.
  const uint64_t movi_size = 4 + (per_repeat - 16 * chunks.size()) * repeats;
  const uint64_t index_size = 16 * chunks.size() * uint64_t(repeats);
  put_at(4, uint32_t(head + 8 + movi_size + 8 + index_size - 8));

  // The file must start out empty, since the gaps left below would otherwise show what it held
  // before.
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  auto put = [&](const void* b, size_t n) { f.write(static_cast<const char*>(b), std::streamsize(n)); };
  auto put32 = [&](uint64_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
  };
  put(out.data(), out.size());
  put("LIST", 4);
  put32(movi_size);
  put("movi", 4);
  for (uint32_t r = 0; r < repeats; ++r) {
    for (const Chunk& c : chunks) {
      put(&film[c.at - 8], 4);
      put32(c.written);
      put(&film[c.at], c.size);
      // Skips the rest of the stretched chunk instead of writing it. The gap reads as zeros, and
      // the index written after the last chunk makes sure that the file reaches past it.
      f.seekp(std::streamoff(c.written + (c.written & 1) - c.size), std::ios::cur);
    }
  }
  put("idx1", 4);
  put32(index_size);
  // The first chunk comes right after the four-byte tag; if it has 1000 bytes, the next one is at
  // 4 + 8 + 1000 = 1012.
  uint64_t offset = 4;  // from the 'movi' tag
  for (uint32_t r = 0; r < repeats; ++r) {
    for (const Chunk& c : chunks) {
      put(&film[c.at - 8], 4);
      put32(0x10);  // a key frame
      put32(offset);
      put32(c.written);
      offset += 8 + c.written + (c.written & 1);
    }
  }
  if (!f.good()) throw std::runtime_error("grown film: cannot write " + name);
  return repeats;
}

bool have_encoder(const std::string& codec) { return avcodec_find_encoder_by_name(codec.c_str()) != nullptr; }

double level_at(const std::vector<float>& x, double freq, int rate) {
  if (x.empty()) return 0;
  const double w = 2 * M_PI * freq / rate, coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // Rounding can leave the power slightly below zero, which the square root must not see.
  return 2 * std::sqrt(std::max(0.0, power)) / double(x.size());
}

// Takes the strongest level within 3 % of freq, in steps of a quarter of a percent, so a note
// slightly out of tune is still found. For 440 Hz it looks from 426.8 to 453.2 in steps of 1.1.
// freq must be above zero.
double band_level(const std::vector<float>& x, double freq) {
  double best = 0;
  for (double f = freq * 0.97; f <= freq * 1.03; f += freq / 400) best = std::max(best, level_at(x, f));
  return best;
}

double peak(const std::vector<float>& x) {
  double p = 0;
  for (float v : x) p = std::max(p, double(std::fabs(v)));
  return p;
}

// With one tick to the beat and the slowest tempo, each tick lasts nearly 16.8 seconds, so 10
// ticks are about 168 seconds in a tiny file. Notes are split at 0x0FFFFFFF, the longest delta
// that MIDI's four bytes can hold.
Bytes slow_melody(uint32_t ticks) {
  MidiTrack t;
  t.tempo(0, 0xFFFFFF).program(0, 0, 0);
  for (uint32_t left = ticks; left > 0;) {
    const uint32_t step = std::min<uint32_t>(left, 0x0FFFFFFF);
    t.note(0, 0, 60, 64, step);
    left -= step;
  }
  return smf(0, 1, {t.end()});
}

// Each entry pairs a file's bytes with the text expected on opening it: the refusal naming the
// file, or the "(kein Fehler)" that device_error() returns when nothing is thrown.
std::vector<HostileFile> hostile_media() {
  const auto refused = [](const std::string& name) {
    return "Die Datei " + name + " ist zu groß oder zu lang zum Abspielen";
  };
  std::vector<HostileFile> out;
  // Thousands of years: milliseconds times the rate left 64 bits.
  Bytes ages;
  {
    MidiTrack t;
    t.tempo(0, 0xFFFFFF);
    // 64 notes, each with a rest as long before it, make some 34 billion ticks of 16.8 seconds,
    // about 18000 years.
    for (int i = 0; i < 64; ++i) t.note(0x0FFFFFFF, 0, 60, 64, 0x0FFFFFFF);
    ages = smf(0, 1, {t.end()});
  }
  out.push_back({"ages.mid", ages, refused("ages.mid"), true});
  // Two million events with running status: six megabytes.
  {
    MidiTrack t;
    t.raw(0, {0x90, 60, 64});
    // Running status leaves out the repeated 0x90, so each event is three bytes: delta 0, key and
    // velocity, where 0 means note off. With all deltas 0 the file is long in events, not in time.
    for (int i = 1; i < 2000000; ++i) t.body.insert(t.body.end(), {0, uint8_t(60 + i % 12), uint8_t(i % 2 ? 0 : 64)});
    out.push_back({"events.mid", smf(0, 96, {t.end()}), refused("events.mid"), false});
  }
  // A video time scale of 2^31 - 1: each picture lasts 68 years.
  {
    FilmRecipe r;
    r.colours = {plat::rgb(255, 0, 0), plat::rgb(0, 0, 255)};
    r.tone_hz = 440;
    Bytes film = avi(r);
    const uint8_t strh[] = {'s', 't', 'r', 'h'};
    auto at = std::search(film.begin(), film.end(), std::begin(strh), std::end(strh));
    if (at == film.end() || film.end() - at < 36) throw std::runtime_error("no stream header");
    // The time scale lies 20 bytes into the header's data, behind the 8 bytes of tag and length,
    // and is stored low byte first.
    const size_t scale = size_t(at - film.begin()) + 8 + 20;
    Bytes patched = film;
    patched[scale] = 0xFF, patched[scale + 1] = 0xFF, patched[scale + 2] = 0xFF, patched[scale + 3] = 0x7F;
    out.push_back({"scale.avi", patched, refused("scale.avi"), true});
  }
  // Ten minutes at 8 kHz, and four at 1 kHz in 8 bits: plain samples stream
  // as they play, so both open (211 and 85 MB if they were decoded whole).
  out.push_back({"zehn.wav", wav(tone(440, 0.5, 8000, 600000), 1, 8000, 8), "(kein Fehler)", false});
  out.push_back({"tief.wav", wav(tone(100, 0.5, 1000, 240000), 1, 1000, 8), "(kein Fehler)", true});
  // Four minutes of mu-law must be decoded whole: refused before it is.
  {
    Bytes b = wav(std::vector<float>(size_t(8000) * 240, 0.0f), 1, 8000, 8);
    b[20] = 7;  // the format tag: mu-law
    // Only the 44-byte header of the plain WAV is kept; 0xFF is silence in mu-law.
    std::fill(b.begin() + 44, b.end(), uint8_t(0xFF));
    out.push_back({"mulaw.wav", b, refused("mulaw.wav"), true});
  }
  return out;
}

// Catches only EMCIDeviceError; any other exception goes on to the test.
std::string device_error(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EMCIDeviceError& e) {
    return e.Message();
  }
  return "(kein Fehler)";
}

// Compares channel by channel, limit included, because lossy codecs shift colours a little: red
// 200 against 196 passes with a tolerance of 4 but not of 3.
bool near_colour(plat::Pixel a, plat::Pixel b, int tol) {
  return std::abs(plat::red(a) - plat::red(b)) <= tol && std::abs(plat::green(a) - plat::green(b)) <= tol &&
         std::abs(plat::blue(a) - plat::blue(b)) <= tol;
}

void write_file(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The log is cleared last, so it starts without anything the calls above may have put there.
std::shared_ptr<CaptureSink> fresh_sound() {
  snd_play_sound(nullptr, SND_MEMORY);
  Mixer::instance().reset();
  auto capture = std::make_shared<CaptureSink>();
  Mixer::instance().set_sink(capture);
  clear_audio_log();
  return capture;
}

// The mixer is shared by the whole program, so the sink is taken out here and does not carry over
// into the next test.
void end_sound() {
  snd_play_sound(nullptr, SND_MEMORY);
  Mixer::instance().reset();
  Mixer::instance().set_sink(nullptr);
}

void MediaTest::SetUp() {
  dir_ = std::make_unique<WorkDir>();
  clock_.set(0);
  plat::set_clock(&clock_);
  capture_ = fresh_sound();
}

// The sound is ended while the test's clock is still set; the clock is then taken out, as it is a
// member and goes with the fixture.
void MediaTest::TearDown() {
  end_sound();
  plat::set_clock(nullptr);
  dir_.reset();
}

// Runs the pumps after each step, with the clock already at the new time. The last step is cut
// short to end exactly at t: from 0 to 25 in steps of 10 they run at 10, 20 and 25. A t that is
// not ahead does nothing; step must be above zero.
void MediaTest::advance_to(plat::Millis t, plat::Millis step) {
  for (plat::Millis now = clock_.now(); now < t;) {
    now = std::min(t, now + step);
    clock_.set(now);
    plat::run_pumps(now);
  }
}

}  // namespace media_test
