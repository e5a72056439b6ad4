// dlopen on first use: a program that never draws text or opens a file with another
// application never pays for loading the libraries that do.
#include "win/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace win {

void* LazyLibrary::Symbol(const char* name) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (!handle_) handle_ = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL);
  void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
  if (!symbol) {
    const char* why = dlerror();
    std::fprintf(stderr, "lumora: %s: %s\n", soname_, why ? why : name);
    std::abort();
  }
  return symbol;
}

}  // namespace win
