// THelpRequesters: the programs that still need the engine, known by their owner windows.
#pragma once

#include <cstdint>
#include <set>

#include "win/HelpProtocol.h"

namespace help {

class THelpRequesters {
 public:
  // A request that shows help makes its owner a user; HELP_QUIT forgets it. Returns
  // true when this request let the last user go, so the engine should end.
  bool Apply(const win::HelpRequest& request);
  bool Empty() const { return owners_.empty(); }
  std::size_t Count() const { return owners_.size(); }
  bool Has(std::uint64_t owner) const { return owners_.count(owner) != 0; }

 private:
  std::set<std::uint64_t> owners_;
};

}  // namespace help
