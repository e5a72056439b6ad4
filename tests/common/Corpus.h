// The public picture corpus beside the repository (LUMORA_CORPUS, set by CMake). A machine
// without it skips the tests that read it, saying so; where LUMORA_REQUIRE_CORPUS is set
// (CI sets it) its absence fails them instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corpus {

// LUMORA_CORPUS in the environment names another copy for one run.
inline const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    const char* given = std::getenv("LUMORA_CORPUS");
    return std::filesystem::path(given && *given ? given : LUMORA_CORPUS);
  }();
  return root;
}

inline bool Required() {
  const char* v = std::getenv("LUMORA_REQUIRE_CORPUS");
  return v && *v && std::string(v) != "0";
}

}  // namespace corpus

// In a test or SetUp: fails or skips the test when the corpus is missing.
#define LUMORA_NEED_CORPUS()                                                                              \
  do {                                                                                                    \
    if (!std::filesystem::is_directory(::corpus::Root())) {                                               \
      if (::corpus::Required()) FAIL() << "the picture corpus is missing: " << ::corpus::Root();          \
      GTEST_SKIP() << "the picture corpus is missing (" << ::corpus::Root() << "): corpus tests skipped"; \
    }                                                                                                     \
  } while (0)
