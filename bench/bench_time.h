#pragma once
// Clocks shared by the in-process benchmarks.
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

inline double RealtimeMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

inline double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Since the launcher's PRALO_BENCH_T0 (ms of the realtime clock), or -1.
inline double LaunchMs() {
  const char* t0 = std::getenv("PRALO_BENCH_T0");
  return t0 ? RealtimeMs() - std::atof(t0) : -1;
}
