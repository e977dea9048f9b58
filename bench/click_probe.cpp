// Click -> first audible sample at the sound output, from outside the
// program: SDL's disk audio driver writes the output to a file one device
// buffer at a time as a sound card would take it, and this probe clicks with
// XTest and watches the file grow.
// Usage: click_probe AUDIO_FILE X Y CLICKS
// For each click it waits until the output has been silent for 300 ms, then
// prints latency_ms=<click -> first sample above -60 dB>, or latency_ms=-1
// when none came within a second.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr long kFrameBytes = 2 * sizeof(float);
constexpr long kBufferBytes = 512 * kFrameBytes;  // one device buffer
constexpr float kAudible = 0.001f;                 // -60 dB

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long SizeOf(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? long(st.st_size) : 0;
}

// The byte offset of the first audible sample in [from, to), or -1.
long FirstAudible(int fd, long from, long to) {
  from -= from % kFrameBytes;
  std::vector<float> buf(size_t(to - from) / sizeof(float));
  const ssize_t got = pread(fd, buf.data(), buf.size() * sizeof(float), from);
  for (size_t i = 0; got > 0 && i < size_t(got) / sizeof(float); ++i)
    if (std::fabs(buf[i]) > kAudible) return from + long(i * sizeof(float));
  return -1;
}

void WaitForSilence(int fd) {
  constexpr long kQuiet = long(0.3 * kRate) * kFrameBytes;
  for (int i = 0; i < 3000; ++i) {
    const long size = SizeOf(fd);
    if (size > kQuiet && FirstAudible(fd, size - kQuiet, size) < 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: click_probe AUDIO_FILE X Y CLICKS\n");
    return 2;
  }
  // XTest from its runtime library: only the two calls are needed.
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  using Motion = int (*)(Display*, int, int, int, unsigned long);
  using Button = int (*)(Display*, unsigned, Bool, unsigned long);
  auto motion = xtst ? reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
  auto button = xtst ? reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
  Display* d = XOpenDisplay(nullptr);
  if (!motion || !button || !d) {
    std::fprintf(stderr, "click_probe: no XTest or no display\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  const int in = inotify_init1(0);
  if (fd < 0 || in < 0 || inotify_add_watch(in, argv[1], IN_MODIFY) < 0) return 2;
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), clicks = std::atoi(argv[4]);
  for (int c = 0; c < clicks; ++c) {
    WaitForSilence(fd);
    motion(d, -1, x, y, 0);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Writes seen from here on; the older ones cannot hold the click's sound.
    char events[4096];
    while (true) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(in, &set);
      timeval none{0, 0};
      if (select(in + 1, &set, nullptr, nullptr, &none) <= 0 || read(in, events, sizeof events) <= 0) break;
    }
    long seen = SizeOf(fd);
    const double clicked = NowMs();
    button(d, 1, True, 0);
    button(d, 1, False, 0);
    XFlush(d);
    double latency = -1;
    while (latency < 0 && NowMs() - clicked < 1000) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(in, &set);
      timeval wait{0, 100000};
      if (select(in + 1, &set, nullptr, nullptr, &wait) <= 0 || read(in, events, sizeof events) <= 0) continue;
      const double written = NowMs();
      const long size = SizeOf(fd);
      const long at = FirstAudible(fd, seen, size);
      // A written buffer starts playing when written; its samples follow at the rate.
      const long buffer_start = std::max(seen, size - kBufferBytes);
      if (at >= 0) latency = written - clicked + double(std::max(0L, at - buffer_start) / kFrameBytes) / kRate * 1000.0;
      seen = size;
    }
    std::printf("latency_ms=%.2f\n", latency);
    std::fflush(stdout);
  }
  XCloseDisplay(d);
  return 0;
}
