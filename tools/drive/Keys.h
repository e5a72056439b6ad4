// Key chords as a script writes them ("Enter", "Shift+Enter", "Ctrl+Z", "Alt+X", "F1", "Down").
#pragma once

#include <string>

#include "Values.h"
#include "vcl/Backend.h"
#include "vcl/Types.h"

namespace drive {

// A key press as the backend takes it: one key code plus modifier bits. ParseChord fills it from
// the script's text, and Driver::Key passes both parts on.
struct Chord {
  int key = 0;
  unsigned modifiers = 0;  // vcl::km* bits
};

// False when the chord names no key.
inline bool ParseChord(const std::string& text, Chord& chord) {
  // Modifiers are peeled off the front one by one, and what remains must name the key. On false
  // the chord may already hold modifier bits, so only the return value counts.
  std::string rest = text;
  chord = Chord{};
  for (;;) {
    std::size_t plus = rest.find('+');
    // A plus sign at the very end is not a separator, which keeps the key part from becoming
    // empty.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = Lower(rest.substr(0, plus));
    if (mod == "shift") chord.modifiers |= vcl::kmShift;
    else if (mod == "ctrl") chord.modifiers |= vcl::kmCtrl;
    else if (mod == "alt") chord.modifiers |= vcl::kmAlt;
    else return false;
    rest = rest.substr(plus + 1);
  }
  static const struct {
    const char* name;
    int key;
  } names[] = {
      {"enter", vcl::VK_RETURN},  {"return", vcl::VK_RETURN}, {"escape", vcl::VK_ESCAPE},  {"esc", vcl::VK_ESCAPE},
      {"tab", vcl::VK_TAB},       {"space", vcl::VK_SPACE},   {"backspace", vcl::VK_BACK}, {"delete", vcl::VK_DELETE},
      {"insert", vcl::VK_INSERT}, {"home", vcl::VK_HOME},     {"end", vcl::VK_END},        {"pageup", vcl::VK_PRIOR},
      {"pagedown", vcl::VK_NEXT}, {"up", vcl::VK_UP},         {"down", vcl::VK_DOWN},      {"left", vcl::VK_LEFT},
      {"right", vcl::VK_RIGHT},   {"alt", vcl::VK_MENU},      {"shift", vcl::VK_SHIFT},    {"ctrl", vcl::VK_CONTROL}};
  std::string key = Lower(rest);
  for (const auto& n : names)
    if (key == n.name) {
      chord.key = n.key;
      return true;
    }
  if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'))) {
    // Letters and digits use their uppercase ASCII code as key code, so "z" gives 90.
    chord.key = key[0] >= 'a' ? key[0] - 'a' + 'A' : key[0];
    return true;
  }
  if (key.size() >= 2 && key[0] == 'f') {
    try {
      int n = std::stoi(key.substr(1));
      // Comparing with the number written back rejects "f05" and "f5x"; "f5" gives VK_F1 + 4. A
      // lone "f" was already taken as a letter.
      if (n >= 1 && n <= 24 && std::to_string(n) == key.substr(1)) {
        chord.key = vcl::VK_F1 + n - 1;
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  return false;
}

}  // namespace drive
