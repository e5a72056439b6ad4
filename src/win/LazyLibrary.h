// Shared libraries opened at their first use instead of at start, and the calls into them.
#pragma once

namespace win {

// Opens the library the first time one of its symbols is asked for. A library that cannot
// be opened, or lacks the symbol, is a broken installation: that is said on standard
// error and the program stops.
class LazyLibrary {
 public:
  explicit constexpr LazyLibrary(const char* soname) : soname_(soname) {}
  void* Symbol(const char* name);

 private:
  const char* soname_;
  void* handle_ = nullptr;
};

}  // namespace win

// Defines the C function NAME, declared by the library's own header, as a call through the
// symbol of the same name in LIBRARY (a win::LazyLibrary).
#define LUMORA_LAZY_CALL(LIBRARY, RET, NAME, PARAMS, ARGS)                            \
  extern "C" RET NAME PARAMS {                                                        \
    using Function = RET(*) PARAMS;                                                   \
    static const Function real = reinterpret_cast<Function>((LIBRARY).Symbol(#NAME)); \
    return real ARGS;                                                                 \
  }
