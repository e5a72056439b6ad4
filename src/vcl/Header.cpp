// THeader: raised sections with clipped captions, divider dragging with one OnSized on release.
#include "vcl/Header.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

// The bounds give a strip of 250 by 25; with the default single border the client area is 248 by
// 23.
THeader::THeader(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 250, 25);
  SetColor(clBtnFace);
}

void THeader::SetSections(const std::vector<std::string>& captions) {
  // Resizing keeps the widths of sections that remain; added ones start at 64 and surplus ones
  // drop off the end.
  sections_.resize(captions.size());
  for (std::size_t i = 0; i < captions.size(); ++i) sections_[i].caption = captions[i];
  Invalidate();
}

std::string THeader::Caption(int index) const {
  return index >= 0 && index < SectionCount() ? sections_[static_cast<std::size_t>(index)].caption : std::string();
}

int THeader::SectionWidth(int index) const {
  return index >= 0 && index < SectionCount() ? sections_[static_cast<std::size_t>(index)].width : 0;
}

// An index out of range is ignored and a negative width becomes 0. kMinWidth is not applied here,
// so a description or program may store narrower sections than a drag allows.
void THeader::SetSectionWidth(int index, int width) {
  if (index < 0 || index >= SectionCount()) return;
  width = std::max(width, 0);
  auto& s = sections_[static_cast<std::size_t>(index)];
  if (s.width == width) return;
  s.width = width;
  Invalidate();
}

void THeader::SetSectionWidths(const std::vector<int>& widths) {
  // The list may be longer than the captions: the extra sections have empty captions. A shorter
  // list leaves the remaining widths alone.
  if (widths.size() > sections_.size()) sections_.resize(widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i) SetSectionWidth(static_cast<int>(i), widths[i]);
}

void THeader::SetBorderStyle(TFormBorderStyle v) {
  // Every style other than bsNone is kept as bsSingle, the one border this control draws.
  v = v == bsNone ? bsNone : bsSingle;
  if (v == borderStyle_) return;
  borderStyle_ = v;
  Invalidate();
}

TRect THeader::ClientRect() const {
  int b = borderStyle_ == bsNone ? 0 : 1;
  return {0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b)};
}

TPoint THeader::ClientOffset() const {
  int b = borderStyle_ == bsNone ? 0 : 1;
  return {b, b};
}

// Sums the widths before index, so SectionLeft(i + 1) is also the right edge of section i.
int THeader::SectionLeft(int index) const {
  int x = 0;
  for (int i = 0; i < index && i < SectionCount(); ++i) x += sections_[static_cast<std::size_t>(i)].width;
  return x;
}

int THeader::DividerAt(int x) const {
  // From the right: where two dividers lie close, the later one is reachable.
  for (int i = SectionCount() - 2; i >= 0; --i) {
    int edge = SectionLeft(i + 1);
    // With widths 64, 4 and 64 the dividers lie at 64 and 68; x = 66 is within reach of both and
    // yields 1.
    if (x >= edge - kGrip && x <= edge + kGrip) return i;
  }
  return -1;
}

void THeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A press during a drag must not start another, or the width that CancelMode restores would be
  // overwritten.
  if (Button == mbLeft && allowResize_ && dragging_ < 0) {
    int divider = DividerAt(X);
    if (divider >= 0) {
      dragging_ = divider;
      widthBeforeDrag_ = SectionWidth(divider);
      // Remembers how far from the divider the press landed, so that it does not jump: grabbed at
      // 66 with the edge at 64, a move to 76 gives the first section 74.
      grabOffset_ = X - SectionLeft(divider + 1);
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

int THeader::DragLimit(int section) const {
  // The sections after it move along with their widths, so none of them, the divider
  // itself or the last section's room is pushed out of the strip.
  int after = 0;
  // The last section's stored width is left out because it is drawn to the right end anyway;
  // lastRoom stands for it instead.
  for (int i = section + 1; i < SectionCount() - 1; ++i) after += SectionWidth(i);
  int lastRoom = section + 1 < SectionCount() ? kMinLastWidth * UiPictureScale() : 0;
  // With a client width of 248, three sections of 64 and a picture scale of 1, the first may reach
  // 248 - 0 - 64 - 48 = 136.
  return std::max(kMinWidth, ClientWidth() - SectionLeft(section) - after - lastRoom);
}

void THeader::MouseMove(TShiftState Shift, int X, int Y) {
  if (dragging_ >= 0) {
    // A strip already too narrow for its sections lets the divider go left, never right.
    int most = std::max(DragLimit(dragging_), widthBeforeDrag_);
    // DragLimit returns at least kMinWidth, so the clamp's lower bound never exceeds its upper
    // one.
    int width = std::clamp(X - grabOffset_ - SectionLeft(dragging_), kMinWidth, most);
    if (width != SectionWidth(dragging_)) {
      // Stored before the event, so a handler that asks for SectionWidth gets the new value.
      SetSectionWidth(dragging_, width);
      if (OnSizing) OnSizing(this, dragging_, width);
    }
  } else {
    SetCursor(allowResize_ && DividerAt(X) >= 0 ? crHSplit : crDefault);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void THeader::SizeSection(int index, int width) {
  if (index < 0 || index >= SectionCount()) return;
  // Only the lower limit holds here; DragLimit is not consulted. OnSized is raised even when the
  // width stays the same.
  SetSectionWidth(index, std::max(width, kMinWidth));
  if (OnSized) OnSized(this, index, SectionWidth(index));
}

void THeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && dragging_ >= 0) {
    int section = dragging_;
    // Cleared before the handler runs, so Dragging() already reports -1 there. A click on a
    // divider without any movement also raises OnSized.
    dragging_ = -1;
    if (OnSized) OnSized(this, section, SectionWidth(section));
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeader::CancelMode() {
  // An interrupted drag is undone, and nothing is announced.
  if (dragging_ >= 0) {
    SetSectionWidth(dragging_, widthBeforeDrag_);
    dragging_ = -1;
  }
  TCustomControl::CancelMode();
}

void THeader::PaintNonClient(TCanvas& canvas) {
  if (borderStyle_ == bsNone) return;
  // Uses the outer size, since the line lies in the one-pixel ring that ClientRect leaves out.
  TRect r{0, 0, Width(), Height()};
  Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
}

void THeader::Paint() {
  TCanvas& c = Canvas();
  int right = ClientWidth();
  int x = 0;
  for (int i = 0; i < SectionCount() && x < right; ++i) {
    const Section& s = sections_[static_cast<std::size_t>(i)];
    // The last section fills the rest: with three of 64 in a client width of 248 it spans 128 to
    // 248.
    int end = i == SectionCount() - 1 ? right : std::min(right, x + s.width);
    TRect r{x, 0, end, ClientHeight()};
    x += s.width;
    if (r.IsEmpty()) continue;
    FillSolid(c, r, Color());
    // The edge is drawn with a copy, so r still holds the whole section when the caption is
    // placed.
    TRect face = r;
    DrawEdge3D(c, face, true, false);
    // The caption near the left edge, centred vertically, cut at the section's edge.
    c.SetFont(Font());
    c.Brush().SetStyle(bsClear);
    // Measuring a fixed sample instead of the caption puts all captions at the same height.
    int ty = r.top + (r.Height() - c.TextHeight("Ag")) / 2;
    TRect clip = r.Inflate(-2, -1);
    if (!clip.IsEmpty()) c.TextRect(clip, r.left + 4, ty, s.caption);
    c.Brush().SetStyle(bsSolid);
  }
}

namespace {

// Initialising this constant registers the class during static initialisation; the returned value
// only serves that purpose.
const bool registered = [] {
  TClassRegistry::Register<THeader>("THeader", "TWinControl")
      .Property("Sections",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  if (v.kind != TPropValue::List || v.numberList)
                    throw EPropertyError("invalid value " + v.Describe() + " for property 'Sections'");
                  TClassInfo::Cast<THeader>(c).SetSections(v.items);
                })
      .Property("SectionWidths",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  // An empty list passes whichever kind it is marked as, since it holds no text to
                  // reject.
                  if (v.kind != TPropValue::List || (!v.numberList && !v.items.empty()))
                    throw EPropertyError("invalid value " + v.Describe() + " for property 'SectionWidths'");
                  std::vector<int> widths;
                  for (auto n : v.numbers) {
                    // The range check comes before the narrowing to int, and a bad entry throws
                    // before any width has been stored.
                    if (n < 0 || n > 32767) throw EPropertyError("invalid section width " + std::to_string(n));
                    widths.push_back(static_cast<int>(n));
                  }
                  TClassInfo::Cast<THeader>(c).SetSectionWidths(widths);
                })
      .Bool<THeader>("AllowResize", &THeader::SetAllowResize)
      .Enum<THeader>("BorderStyle", &THeader::SetBorderStyle, {{"bsNone", bsNone}, {"bsSingle", bsSingle}})
      .Evt<THeader>("OnSizing", &THeader::OnSizing)
      .Evt<THeader>("OnSized", &THeader::OnSized);
  return true;
}();

}  // namespace

}  // namespace vcl
