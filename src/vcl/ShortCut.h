// Menu shortcuts: one 16-bit value of a virtual-key code and modifier bits, and its text.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Types.h"

namespace vcl {

// The low byte is the virtual-key code; scShift, scCtrl and scAlt are the modifiers.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift);
// "Shift+", "Ctrl+" and "Alt+" in that order, then the key's name: "Ctrl+I", "Enter",
// "F1". Empty for no shortcut or for a key without a name.
std::string ShortCutToText(TShortCut shortCut);
// The reverse, modifiers in any order and any case; 0 when the text names no key.
TShortCut TextToShortCut(const std::string& text);

}  // namespace vcl
