// How many processors this process may run on, for work split among threads.
#pragma once

namespace win {

// The processors in the process's affinity mask (taskset, cgroup cpusets), at least 1;
// the machine's count where the mask cannot be read.
unsigned UsableCores();

}  // namespace win
