// Shortcut values and their texts.
#include "vcl/ShortCut.h"

#include <cctype>
#include <string_view>

#include "rtl/Strings.h"

namespace vcl {

namespace {

struct KeyName {
  WORD key;
  const char* name;
};

// Keys that are named by a word rather than their character.
constexpr KeyName kNamedKeys[] = {{VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
                                  {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
                                  {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},        {VK_RIGHT, "Right"},
                                  {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}};

std::string KeyText(WORD key) {
  // The key codes of letters and digits equal their characters, so the code itself is the text.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const KeyName& k : kNamedKeys)
    if (k.key == key) return k.name;
  // Empty means the key has no name; both conversions below rely on that to reject it.
  return {};
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  // The length is compared first, so a text shorter than the prefix never matches.
  return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
  // The key fills the low byte and the modifiers are flags beside it; a larger code would run into
  // them.
  if (key > 0xFF) return scNone;
  TShortCut value = key;
  if (shift.Contains(ssShift)) value |= scShift;
  if (shift.Contains(ssCtrl)) value |= scCtrl;
  if (shift.Contains(ssAlt)) value |= scAlt;
  return value;
}

void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  shift = {};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut shortCut) {
  std::string name = KeyText(shortCut & 0xFF);
  // A key without a name gives no text at all, not a dangling "Ctrl+".
  if (name.empty()) return {};
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(const std::string& text) {
  std::string_view rest = text;
  TShortCut modifiers = 0;
  // Modifiers are taken in whatever order they come, without regard to case: "ctrl+Shift+F5" sets
  // both flags and leaves "F5".
  for (;;) {
    if (StartsNoCase(rest, "Shift+")) modifiers |= scShift, rest.remove_prefix(6);
    else if (StartsNoCase(rest, "Ctrl+")) modifiers |= scCtrl, rest.remove_prefix(5);
    else if (StartsNoCase(rest, "Alt+")) modifiers |= scAlt, rest.remove_prefix(4);
    else break;
  }
  // Modifiers alone, as in "Ctrl+", make no shortcut.
  if (rest.empty()) return scNone;
  // Each code's name is compared with the rest, so reading accepts just the names that KeyText
  // writes: "F5" matches at VK_F5, and the flags are added to that code.
  for (unsigned key = 1; key <= 0xFF; ++key) {
    std::string name = KeyText(static_cast<WORD>(key));
    if (!name.empty() && rtl::SameText(name, rest)) return static_cast<TShortCut>(modifiers | key);
  }
  return scNone;
}

}  // namespace vcl
