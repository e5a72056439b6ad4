// The affinity mask, read once: a process pinned to two cores gains nothing from eight threads.
#include "win/Cores.h"

#include <sched.h>

#include <thread>

namespace win {

unsigned UsableCores() {
  static const unsigned cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
      return static_cast<unsigned>(CPU_COUNT(&set));
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1u;
  }();
  return cores;
}

}  // namespace win
