/*
 * Reads the process-wide CPU clock, which doesn't advance while every thread sleeps.
 */
#include "cpu_time.h"

#include <ctime>

namespace zovtest {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace zovtest
