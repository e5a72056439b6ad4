// The picture memory limit a fuzz target runs at, chosen by the environment.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "win/gdi/DibDecode.h"

// By default `small` bytes, so that each input runs quickly. LUMORA_FUZZ_LIMIT=production
// keeps the viewer's own limit (a quarter of physical memory, up to 4 GiB), and a number
// sets that many MiB: faults that only a picture near the real limit reaches (products of
// sizes past 32 bits, a decode of gigabytes) are hidden at a small one. fuzz/run-long runs
// every target both ways, with seeds large enough to reach the limit.
inline void SetFuzzPictureLimit(std::uint64_t small) {
  const char* chosen = std::getenv("LUMORA_FUZZ_LIMIT");
  if (chosen && std::strcmp(chosen, "production") == 0) return;
  const std::uint64_t mib = chosen ? std::strtoull(chosen, nullptr, 10) : 0;
  gdi::SetPictureMemoryLimit(mib ? mib << 20 : small);
}
