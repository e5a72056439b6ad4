// The kept threads: every part runs once, failures come back to the caller, nesting works.
#include "win/WorkPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TEST(WorkPool, EveryPartRunsOnceAndFailuresReachTheCaller) {
  for (std::size_t parts : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{40}}) {
    std::vector<std::atomic<int>> runs(parts);
    win::RunParts(parts, [&](std::size_t p) { ++runs[p]; });
    for (std::size_t p = 0; p < parts; ++p) EXPECT_EQ(runs[p].load(), 1) << parts << " parts, part " << p;
  }
  std::atomic<int> ended{0};
  EXPECT_THROW(win::RunParts(6,
                             [&](std::size_t p) {
                               ++ended;
                               if (p == 4) throw std::runtime_error("part 4");
                             }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 6);  // the others still ran to their end
}

TEST(WorkPool, DeferredWorkRunsOnceEvenWhenItSplitsItselfAgain) {
  std::atomic<int> inner{0};
  win::Deferred outer([&] { win::RunParts(8, [&](std::size_t) { ++inner; }); });
  outer.Wait();
  EXPECT_EQ(inner.load(), 8);
  outer.Wait();  // a second wait returns at once
  EXPECT_EQ(inner.load(), 8);

  win::Deferred failing([] { throw std::runtime_error("deferred"); });
  EXPECT_THROW(failing.Wait(), std::runtime_error);
  // Many at once, more than there are threads: each runs, none waits for ever.
  std::atomic<int> done{0};
  {
    std::vector<std::unique_ptr<win::Deferred>> many;
    for (int i = 0; i < 32; ++i) many.push_back(std::make_unique<win::Deferred>([&] { ++done; }));
  }
  EXPECT_EQ(done.load(), 32);
}

}  // namespace
