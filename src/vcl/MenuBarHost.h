// The menu bar as its form sees it: the form reserves the bar and hands it painting and input.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

class TForm;

// Implemented by the main menu. Coordinates are those of the form's window (the outer
// top-left corner is 0, 0). barRect is where the form reserved the one-line bar.
class TMenuBarHost {
 public:
  virtual ~TMenuBarHost() = default;
  // The form calls this when the menu is assigned and when it is taken away (null).
  virtual void AttachToForm(TForm* form) = 0;
  // Draws the bar; the form calls it whenever it paints the bar's area.
  virtual void PaintBar(TCanvas& canvas, const TRect& barRect) = 0;
  // Drop-down menus and anything else drawn above every control.
  virtual void PaintPopups(TCanvas& canvas) {}
  // Whether a drop-down is open: then the menu takes all mouse and key input.
  virtual bool IsTracking() const { return false; }
  // Mouse input over the bar, or anywhere while tracking. True when used.
  virtual bool MouseDown(int x, int y, TMouseButton button) { return false; }
  virtual bool MouseMove(int x, int y) { return false; }
  virtual bool MouseUp(int x, int y, TMouseButton button) { return false; }
  // Keys while tracking, and Alt+letter or F10 to open a menu. True when consumed.
  virtual bool KeyDown(WORD key, TShiftState shift) { return false; }
  // Key releases, for Alt pressed and released alone. True when consumed.
  virtual bool KeyUp(WORD key, TShiftState shift) { return false; }
  // Menu shortcuts: looked up before the focused control sees the key. Runs the item's
  // command when the item and its menus are enabled. True when the key is a shortcut
  // of an item (consumed even when nothing runs).
  virtual bool IsShortCut(WORD key, TShiftState shift) = 0;
  // Closes any open drop-down (the error display, focus loss).
  virtual void CancelMenu() {}
  // The bar's node for assistive technology; null when the menu offers none.
  virtual TAccessible* Accessible() { return nullptr; }
};

}  // namespace vcl
