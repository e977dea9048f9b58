// The floor of the film figure: the bare floor's window and loop, and FFmpeg
// playing the same film at real-time pace with the game's choices (one
// decoder thread, frames scaled bilinear to 32-bit RGB and shown in the
// window, the sound converted with the SoX resampler to the device's format
// and queued). Packets are read at most 100 ms ahead of the clock.
// Usage: film_floor SETTLE_S SECONDS FILE.avi [FACTOR]
// Prints cpu_percent over SECONDS after SETTLE_S of playing. With FACTOR the
// window is that many times the film's size and each scaled pixel a block of
// FACTOR x FACTOR, as the game shows a film in fullscreen.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "bench/floor.h"

namespace {

AVCodecContext* OpenDecoder(AVFormatContext* fmt, int stream) {
  if (stream < 0) return nullptr;
  const AVCodecParameters* par = fmt->streams[stream]->codecpar;
  AVCodecContext* c = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
  avcodec_parameters_to_context(c, par);
  c->thread_count = 1;
  return avcodec_open2(c, nullptr, nullptr) == 0 ? c : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: film_floor SETTLE_S SECONDS FILE.avi [FACTOR]\n");
    return 2;
  }
  const double settle = std::atof(argv[1]), seconds = std::atof(argv[2]);
  const int factor = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, argv[3], nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) return 1;
  const int vs = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int as = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  AVCodecContext* vdec = OpenDecoder(fmt, vs);
  AVCodecContext* adec = OpenDecoder(fmt, as);
  if (!vdec) return 1;
  floor_bench::Floor f = floor_bench::OpenFloor(vdec->width * factor, vdec->height * factor);
  SwrContext* swr = nullptr;
  if (adec) {
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, floor_bench::kRate, &adec->ch_layout, adec->sample_fmt,
                        adec->sample_rate, 0, nullptr);
    av_opt_set_int(swr, "resampler", SWR_ENGINE_SOXR, 0);
    swr_init(swr);
  }
  SwsContext* sws = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::deque<AVFrame*> frames;  // decoded, not yet due
  const double tb_v = av_q2d(fmt->streams[vs]->time_base);
  double read_to = 0;  // the time of the last packet read
  bool ended = false;
  std::vector<float> pcm;
  const double start = RealtimeMs();

  std::vector<uint32_t> small;  // the film's size, before the blocks
  auto show = [&](AVFrame* fr) {
    SDL_Surface* s = SDL_GetWindowSurface(f.window);
    const int w = s->w / factor, h = s->h / factor;
    sws = sws_getCachedContext(sws, fr->width, fr->height, AVPixelFormat(fr->format), w, h, AV_PIX_FMT_0RGB32,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
    SDL_LockSurface(s);
    uint8_t* dst[4] = {static_cast<uint8_t*>(s->pixels)};
    int stride[4] = {s->pitch};
    if (factor > 1) {
      small.resize(size_t(w) * size_t(h));
      dst[0] = reinterpret_cast<uint8_t*>(small.data());
      stride[0] = w * 4;
    }
    sws_scale(sws, fr->data, fr->linesize, 0, fr->height, dst, stride);
    // Each row widened once, then copied to the rest of its block.
    auto row = [&](int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch)); };
    for (int y = 0; factor > 1 && y < h; ++y) {
      uint32_t* out = row(y * factor);
      const uint32_t* in = &small[size_t(y) * size_t(w)];
      for (int x = 0; x < w; ++x) std::fill_n(out + x * factor, factor, in[x]);
      for (int k = 1; k < factor; ++k) std::copy_n(out, w * factor, row(y * factor + k));
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(f.window);
  };
  auto turn = [&](double) {
    const double now = (RealtimeMs() - start) / 1000.0;
    while (!ended && read_to < now + 0.1) {
      if (av_read_frame(fmt, pkt) < 0) {
        ended = true;
        break;
      }
      const AVStream* st = fmt->streams[pkt->stream_index];
      if (pkt->pts != AV_NOPTS_VALUE) read_to = double(pkt->pts) * av_q2d(st->time_base);
      AVCodecContext* dec = pkt->stream_index == vs ? vdec : pkt->stream_index == as ? adec : nullptr;
      if (dec && avcodec_send_packet(dec, pkt) >= 0) {
        while (avcodec_receive_frame(dec, frame) >= 0) {
          if (dec == vdec) {
            frames.push_back(av_frame_clone(frame));
          } else if (swr) {
            const int cap = swr_get_out_samples(swr, frame->nb_samples);
            pcm.resize(size_t(cap) * 2);
            uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data());
            const int got = swr_convert(swr, &out, cap, const_cast<const uint8_t**>(frame->extended_data),
                                        frame->nb_samples);
            if (got > 0) SDL_QueueAudio(f.audio, pcm.data(), Uint32(got) * 2 * sizeof(float));
          }
        }
      }
      av_packet_unref(pkt);
    }
    // The newest frame that is due; older ones are dropped unseen.
    AVFrame* due = nullptr;
    while (!frames.empty() && double(frames.front()->best_effort_timestamp) * tb_v <= now) {
      av_frame_free(&due);
      due = frames.front();
      frames.pop_front();
    }
    if (due) show(due);
    av_frame_free(&due);
  };
  floor_bench::RunLoop(settle, 5, turn);
  auto figures = floor_bench::RunLoop(seconds, 5, turn);
  figures.Print(f.present_ms);
  for (AVFrame* fr : frames) av_frame_free(&fr);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  sws_freeContext(sws);
  swr_free(&swr);
  avcodec_free_context(&vdec);
  avcodec_free_context(&adec);
  avformat_close_input(&fmt);
  floor_bench::CloseFloor(f);
  return 0;
}
