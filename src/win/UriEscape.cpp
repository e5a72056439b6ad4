// Percent escaping through GLib's URI functions.
#include "win/UriEscape.h"

#include <glib.h>

#include <memory>

namespace win {

namespace {

// Escapes text for URIs and undoes it through GLib, copying each result into a std::string. GLib
// allocates those results, so GText owns them and gives them to g_free on every return.
struct GFree {
  void operator()(char* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

}  // namespace

std::string UriEscape(std::string_view text, const char* keep) {
  std::string input(text.substr(0, text.find('\0')));
  GText escaped(g_uri_escape_string(input.c_str(), keep, FALSE));
  return escaped ? std::string(escaped.get()) : std::string();
}

std::optional<std::string> UriUnescape(std::string_view text) {
  // An empty view may hold a null pointer, which must not be mistaken for a bad escape.
  if (text.empty()) return std::string();
  GText plain(g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr));
  if (!plain) return std::nullopt;
  return std::string(plain.get());
}

}  // namespace win
