// Starts a program under X and measures, from outside: launch -> its first
// large window mapped, its CPU use while idle afterwards, and its peak memory.
// Usage: launch_probe SETTLE_S IDLE_S MIN_WIDTH -- program args...
// Prints: map_ms=<ms> map_cpu_ms=<its CPU until then> cpu_percent=<% of a core>
// wakes_per_s=<times its threads were run a second while idle> peak_rss_mb=<MB> smaller_windows=<windows mapped before it, such as a splash>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// CPU time of the process in ticks, threads that have ended included.
double CpuSecondsOf(pid_t pid);

// CPU time of the living threads, in nanoseconds where the kernel keeps
// scheduler statistics: ticks of 10 ms are too coarse for an idle loop at
// 1 % of a core. Only for a stretch in which no thread ends.
double PreciseCpuSecondsOf(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  double ns = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0;
    if (in >> run) {
      ns += run;
      any = true;
    }
  }
  return any ? ns / 1e9 : CpuSecondsOf(pid);
}

// How often the living threads were put on a CPU (each wake of a loop is
// one), from the same statistics; 0 where the kernel keeps none.
double TimesRunOf(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  double n = 0;
  for (const auto& task : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0, wait = 0, times = 0;
    if (in >> run >> wait >> times) n += times;
  }
  return n;
}

double CpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // Fields after the command's closing parenthesis; utime and stime are 14th and 15th.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string f;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> f; ++i) {
    if (i == 14) utime = std::stoul(f);
    if (i == 15) stime = std::stoul(f);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double PeakRssMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 20, '\n');
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: launch_probe SETTLE_S IDLE_S MIN_WIDTH -- program args...\n");
    return 2;
  }
  double settle = std::atof(argv[1]), idle = std::atof(argv[2]);
  int min_width = std::atoi(argv[3]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  // A window may be gone before its size is asked (the splash's film window):
  // that is no reason to stop.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // What the program prints is not the probe's to report.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  double map_ms = -1;
  int smaller = 0;
  while (map_ms < 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify) continue;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, e.xmap.window, &a)) continue;
    if (a.width >= min_width) {
      map_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    } else {
      ++smaller;
    }
  }
  // Neither the game nor the floor ends a thread before its window maps.
  const double map_cpu_ms = PreciseCpuSecondsOf(pid) * 1000.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  double c0 = PreciseCpuSecondsOf(pid), n0 = TimesRunOf(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(idle));
  double cpu = (PreciseCpuSecondsOf(pid) - c0) / idle * 100.0;
  double wakes = (TimesRunOf(pid) - n0) / idle;
  double rss = PeakRssMb(pid);
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::printf("map_ms=%.1f map_cpu_ms=%.1f cpu_percent=%.3f wakes_per_s=%.0f peak_rss_mb=%.1f smaller_windows=%d\n",
              map_ms, map_cpu_ms, cpu, wakes, rss, smaller);
  XCloseDisplay(d);
  return 0;
}
