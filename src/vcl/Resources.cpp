// The table of embedded resources.
#include "vcl/Resources.h"

#include <map>

namespace vcl {

// Generated at build time from resources/.
void AddEmbeddedResources();

namespace {

// A local static, so the table exists on first use even when that comes during static
// initialisation.
std::map<std::string, std::string_view, std::less<>>& Storage() {
  static std::map<std::string, std::string_view, std::less<>> table;
  return table;
}

std::map<std::string, std::string_view, std::less<>>& Table() {
  // The comma expression fills the table once, before the first lookup.
  static const bool filled = (AddEmbeddedResources(), true);
  (void)filled;
  return Storage();
}

// Both slash styles give one key, so a\b finds a/b; letter case still counts.
std::string Normalize(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

std::optional<std::string_view> Resources::Find(const std::string& name) {
  auto it = Table().find(Normalize(name));
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Resources::Names() {
  std::vector<std::string> names;
  for (const auto& [name, data] : Table()) names.push_back(name);
  return names;
}

// Uses Storage, since going through Table during the fill would re-enter its initialiser. A
// repeated name replaces the earlier entry. Only the view is kept, so the bytes must outlive the
// table.
void Resources::Add(std::string_view name, std::string_view data) { Storage()[Normalize(name)] = data; }

}  // namespace vcl
