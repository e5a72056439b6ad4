// A few threads kept for work split into parts: a folder's attributes, a big picture's bands.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace win {

// The most parts worth splitting work into: the usable cores, at most eight.
std::size_t MostParts();

// Runs part(0) .. part(parts - 1) and returns when every one has ended: part 0 on the calling
// thread, the others on threads kept from one call to the next (starting a thread costs
// about as much as reading a few dozen file attributes), the caller taking any that no
// thread has begun yet. A part's failure is rethrown here once all have ended.
void RunParts(std::size_t parts, const std::function<void(std::size_t)>& part);

// Work begun now and waited for later, on one of the kept threads; the waiter runs it itself
// if no thread has begun it by then. Wait (or the destructor) returns once it has ended and
// rethrows its failure.
class Deferred {
 public:
  explicit Deferred(std::function<void()> work);
  ~Deferred();
  Deferred(const Deferred&) = delete;
  Deferred& operator=(const Deferred&) = delete;
  void Wait();

 private:
  struct State;
  State* state_;
};

}  // namespace win
