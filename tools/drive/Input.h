// The driver's input as a person gives it: clicks, drags, keys, rows, tabs and menu items.
#pragma once

#include <algorithm>
#include <cctype>

#include "Driver.h"
#include "vcl/Application.h"
#include "vcl/Screen.h"

namespace drive {

using namespace vcl;

// A person's clicks come apart in time: the clock moves on first, so two clicks of the
// script never make a double click by accident.
constexpr int kPause = 600;

// Click and Menu both end here. The point is in the form's window coordinates, and a form that is
// not showing or has no surface raises EFailure before the backend is touched. The press goes to
// the form's own surface unless a shown pop-up lies under the point.
inline void Driver::PressAt(TForm& form, TPoint window, bool dbl) {
  if (!form.IsShowing() || !form.Surface()) throw EFailure("the window " + form.Name() + " is not showing");
  std::uint32_t id = form.Surface()->Id();
  // Over a pop-up of the form (an open drop-down) the window system gives the input to
  // the pop-up, in its own coordinates, unless the form holds the capture.
  RECT frame = form.Surface()->Bounds();
  // These start as the form's own target and are replaced only when a pop-up is hit, so a press
  // outside the pop-ups needs no special case.
  TPoint at = window;
  for (backend::THeadlessPopup* popup : backend_->ShownPopups(id)) {
    RECT b = popup->Bounds();
    // Pop-up bounds are compared in screen coordinates. With the form at 100,50 and the point at
    // 20,60, the screen point is 120,110; a pop-up whose corner is at 110,100 then gets the press
    // at 10,10. Right and bottom edges are exclusive, and the last pop-up hit wins.
    int sx = frame.left + window.x, sy = frame.top + window.y;
    if (sx >= b.left && sx < b.right && sy >= b.top && sy < b.bottom) {
      id = popup->Id();
      at = TPoint(sx - b.left, sy - b.top);
    }
  }
  backend_->Advance(kPause);
  backend_->MouseMove(id, at.x, at.y);
  // The clock does not move between the two pairs of a double click; the pause above only
  // separates this press from earlier input.
  for (int i = 0; i < (dbl ? 2 : 1); ++i) {
    backend_->MouseDown(id, at.x, at.y);
    backend_->MouseUp(id, at.x, at.y);
  }
}

inline void Driver::Click(TControl& control, TPoint client, bool dbl) {
  if (!control.IsShowing()) throw EFailure(" " + control.Name() + " is not showing, so it cannot be clicked");
  TForm* form = control.GetParentForm();
  // When GetParentForm returns nothing, the control is taken to be a form itself.
  if (!form) form = dynamic_cast<TForm*>(&control);
  PressAt(*form, control.ClientToWindow(client), dbl);
}

// Both points are client coordinates of the same control, so the drag is sent entirely to its
// form's surface, without the pop-up lookup of PressAt.
inline void Driver::Drag(TControl& control, TPoint from, TPoint to) {
  if (!control.IsShowing()) throw EFailure(" " + control.Name() + " is not showing, so it cannot be dragged");
  TForm* form = control.GetParentForm();
  std::uint32_t id = form->Surface()->Id();
  TPoint a = control.ClientToWindow(from), b = control.ClientToWindow(to);
  backend_->Advance(kPause);
  backend_->MouseMove(id, a.x, a.y);
  backend_->MouseDown(id, a.x, a.y);
  // The way is cut into four moves with the left button held. From x 10 to x 50 they land on 20,
  // 30, 40 and 50; multiplying before dividing makes the last move hit the end point exactly.
  const int steps = 4;
  for (int i = 1; i <= steps; ++i)
    backend_->MouseMove(id, a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, kmLeft);
  backend_->MouseUp(id, b.x, b.y);
}

// The chord goes to the active form's surface rather than to a named control, so what receives it
// depends on the focus at that moment.
inline void Driver::Key(const Command& c) {
  Chord chord;
  if (!ParseChord(c.StringAt(1), chord)) c.Fail("unknown key '" + c.StringAt(1) + "'");
  backend_->Key(ActiveForm().Surface()->Id(), chord.key, chord.modifiers);
}

// Finds the row first, then clicks its middle height like a person would. A row that exists but is
// scrolled out of sight fails, because nothing here scrolls.
inline void Driver::Select(const Command& c) {
  TControl& control = Control(c, c.StringAt(1));
  const Token& row = c.At(2);
  auto index = [&](const std::vector<std::string>& texts) {
    // A bare word that starts with a digit is a zero-based row number; a string token is compared
    // as text, even if it consists of digits.
    if (row.kind == Token::Word && !row.text.empty() && std::isdigit(static_cast<unsigned char>(row.text[0]))) {
      int i = c.IntAt(2);
      if (i < 0 || i >= static_cast<int>(texts.size()))
        Fail(c, "a row " + row.text, std::to_string(texts.size()) + " rows");
      return i;
    }
    // An exact match is tried over the whole list before case is ignored, so rows differing only
    // in case can both be reached. Among equal texts the first wins.
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == row.text) return static_cast<int>(i);
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (Lower(texts[i]) == Lower(row.text)) return static_cast<int>(i);
    Fail(c, "a row " + Value::Quote(row.text), Value::Quote(Value::OfList(texts).text));
  };
  if (auto* list = dynamic_cast<TFileListBox*>(&control)) {
    int i = index(list->Items());
    // Only whole rows count, but at least one. A client height of 100 with rows of 16 gives 6, so
    // with TopIndex 3 the rows 3 to 8 can be clicked, and row 5 is clicked at y 40.
    int rows = std::max(1, list->ClientHeight() / list->ItemHeight());
    if (i < list->TopIndex() || i >= list->TopIndex() + rows)
      Fail(c, "row " + std::to_string(i) + " in view",
           "rows " + std::to_string(list->TopIndex()) + " to " + std::to_string(list->TopIndex() + rows - 1));
    Click(*list, TPoint(8, (i - list->TopIndex()) * list->ItemHeight() + list->ItemHeight() / 2), false);
  } else if (auto* tree = dynamic_cast<TDirectoryOutline*>(&control)) {
    std::vector<std::string> texts, paths;
    for (const TOutlineNode* n : tree->VisibleRows()) {
      texts.push_back(n->Text());
      paths.push_back(n->FullPath());
    }
    int i = -1;
    // A string is first tried as a full path, which tells apart nodes of the same name under
    // different parents. Plain node texts and row numbers are left to index.
    for (std::size_t k = 0; k < paths.size() && row.kind == Token::String; ++k)
      if (Lower(paths[k]) == Lower(row.text)) i = static_cast<int>(k);
    if (i < 0) i = index(texts);
    TOutlineNode* node = tree->VisibleRows()[static_cast<std::size_t>(i)];
    // TextRect does not account for scrolling, so the offset brings it into client coordinates.
    // With TopRow 3 and rows of 16, a top of 80 becomes 32. A row cut off at either edge is
    // refused below.
    TRect r = tree->TextRect(*node).Offset(-tree->LeftPixel(), -tree->TopRow() * tree->ItemHeight());
    if (r.top < 0 || r.bottom > tree->ClientHeight())
      Fail(c, "the node " + node->FullPath() + " in view", "it scrolled away");
    Click(*tree, TPoint(r.left + 2, (r.top + r.bottom) / 2), false);
  } else if (auto* tabs = dynamic_cast<TTabSet*>(&control)) {
    std::vector<std::string> captions;
    for (int k = 0; k < tabs->TabCount(); ++k) captions.push_back(tabs->TabCaption(k));
    int i = index(captions);
    // VisibleTabs supplies the rectangles, so a tab that exists but is missing from it falls
    // through to the failure after the loop.
    for (const auto& place : tabs->VisibleTabs())
      if (place.index == i) {
        Click(*tabs, TPoint((place.rect.left + place.rect.right) / 2, (place.rect.top + place.rect.bottom) / 2), false);
        return;
      }
    Fail(c, "the tab " + captions[static_cast<std::size_t>(i)] + " in view", "it scrolled away");
  } else {
    c.Fail(c.StringAt(1) + " has no rows to select");
  }
}

inline void Driver::Menu(const Command& c) {
  // The title is clicked, then the item in the menu that drops down.
  TForm& form = *Application->MainForm();
  auto* menu = dynamic_cast<TMainMenu*>(form.Menu());
  if (!menu) c.Fail("the main window has no menu");
  // Captions are compared without ampersands and without regard to case, so the script writes the
  // title as it is read on screen. On a miss the failure lists the captions that are there.
  auto find = [&](TMenuItem& parent, const std::string& caption) {
    for (int i = 0; i < parent.Count(); ++i)
      if (Lower(StripAmpersands(parent.Items(i)->Caption())) == Lower(caption)) return i;
    std::vector<std::string> captions;
    for (int i = 0; i < parent.Count(); ++i) captions.push_back(StripAmpersands(parent.Items(i)->Caption()));
    Fail(c, "a menu item " + Value::Quote(caption), Value::Quote(Value::OfList(captions).text));
  };
  int top = find(*menu->Items(), c.StringAt(1));
  // The item is looked up before anything is clicked, so a wrong item name fails with the menu
  // still closed. Without a second argument, row is -1 and only the title is clicked.
  int row = c.Size() > 2 ? find(*menu->Items()->Items(top), c.StringAt(2)) : -1;
  TRect title = menu->BarItemRect(top);
  PressAt(form, TPoint((title.left + title.right) / 2, (title.top + title.bottom) / 2), false);
  if (row < 0) return;
  // The second click is stored for later because the row's rectangle is only useful once the menu
  // has dropped down. The point is in window coordinates again, and PressAt redirects it to the
  // pop-up found there.
  continuation_ = [this, menu, row, &form] {
    TRect r = menu->PopupRowRect(row);
    if (r.IsEmpty()) throw EFailure(" the menu did not drop down");
    PressAt(form, TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), false);
  };
}

}  // namespace drive
