// TTabSet: layout through OnMeasureTab, a prepared canvas for OnDrawTab, edges, dithered background, arrows.
#include "vcl/TabSet.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

// Keeps a row of captions with one selected index and one scroll position, and draws it as slanted
// tabs. Nothing of the layout is stored: painting, clicks and scrolling each measure the tabs
// again through VisibleTabs, so they agree only while OnMeasureTab gives the same width for the
// same tab. ArrowsShown decides first whether the whole row fits, and that answer fixes where the
// row starts and ends. The setters store a value and invalidate only on a real change, and the
// registration at the end sends described properties through those same setters.
TTabSet::TTabSet(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 21);
  SetColor(clBtnFace);
  // One pixel is enough, as this bitmap's canvas only measures text and is not shown.
  measure_.SetSize(1, 1);
}

int TTabSet::AddTab(const std::string& caption, TObject* object) {
  tabs_.push_back({caption, object});
  Invalidate();
  return TabCount() - 1;
}

// Drops the selection directly, without asking OnChange, because no old index has a tab any more.
void TTabSet::ClearTabs() {
  tabs_.clear();
  tabIndex_ = -1;
  firstIndex_ = 0;
  Invalidate();
}

// The fallback is static because a reference is returned and must outlive the call. A reference to
// a real caption lasts only until AddTab or ClearTabs changes the vector.
const std::string& TTabSet::TabCaption(int index) const {
  static const std::string none;
  return index >= 0 && index < TabCount() ? tabs_[static_cast<std::size_t>(index)].caption : none;
}

TObject* TTabSet::TabObject(int index) const {
  return index >= 0 && index < TabCount() ? tabs_[static_cast<std::size_t>(index)].object : nullptr;
}

void TTabSet::SetTabIndex(int index) {
  if (index < -1 || index >= TabCount() || index == tabIndex_) return;
  bool allow = true;
  // Asked before tabIndex_ changes, so the handler still sees the old selection through
  // TabIndex().
  if (OnChange) OnChange(this, index, allow);
  if (!allow) return;
  tabIndex_ = index;
  ScrollInView(index);
  Invalidate();
}

void TTabSet::SetFirstIndex(int index) {
  // The inner max keeps the range valid with no tabs, where the upper bound would otherwise be -1.
  // The clamp also lets the left arrow ask for -1 at the start of the row and change nothing.
  index = std::clamp(index, 0, std::max(0, TabCount() - 1));
  if (index == firstIndex_) return;
  firstIndex_ = index;
  Invalidate();
}

void TTabSet::SetStyle(TTabStyle v) {
  if (v != style_) {
    style_ = v;
    Invalidate();
  }
}
void TTabSet::SetTabHeight(int v) {
  v = std::max(v, 1);
  if (v != tabHeight_) {
    tabHeight_ = v;
    Invalidate();
  }
}

void TTabSet::ScaleBy(int M, int D) {
  TCustomControl::ScaleBy(M, D);
  // The product is formed in 64 bits so that it cannot overflow int before the division, which
  // truncates: at 3:2 a height of 20 becomes 30 and a margin of 5 becomes 7.
  auto scaled = [M, D](int v) { return static_cast<int>(static_cast<long long>(v) * M / D); };
  SetTabHeight(scaled(tabHeight_));
  startMargin_ = scaled(startMargin_);
  endMargin_ = scaled(endMargin_);
}
void TTabSet::SetStartMargin(int v) {
  v = std::max(v, 0);
  if (v != startMargin_) {
    startMargin_ = v;
    Invalidate();
  }
}
void TTabSet::SetEndMargin(int v) {
  v = std::max(v, 0);
  if (v != endMargin_) {
    endMargin_ = v;
    Invalidate();
  }
}
void TTabSet::SetSelectedColor(TColor v) {
  if (v != selectedColor_) {
    selectedColor_ = v;
    Invalidate();
  }
}
void TTabSet::SetUnselectedColor(TColor v) {
  if (v != unselectedColor_) {
    unselectedColor_ = v;
    Invalidate();
  }
}
void TTabSet::SetBackgroundColor(TColor v) {
  if (v != backgroundColor_) {
    backgroundColor_ = v;
    Invalidate();
  }
}
void TTabSet::SetDitherBackground(bool v) {
  if (v != ditherBackground_) {
    ditherBackground_ = v;
    Invalidate();
  }
}
void TTabSet::SetAutoScroll(bool v) {
  if (v != autoScroll_) {
    autoScroll_ = v;
    firstIndex_ = 0;
    Invalidate();
  }
}

// The font is set first because the shared canvas may hold another one. An owner-draw handler
// receives the bare caption width and may replace it; only standard tabs get the padding, of which
// drawTab puts half before the text. A negative answer becomes 0, so a tab's right side never lies
// left of its left side.
int TTabSet::MeasureTab(TCanvas& canvas, int index) {
  canvas.SetFont(Font());
  int width = canvas.TextWidth(TabCaption(index));
  if (style_ == tsOwnerDraw) {
    if (OnMeasureTab) OnMeasureTab(this, index, width);
  } else {
    width += 8 * UiPictureScale();
  }
  return std::max(width, 0);
}

std::vector<TTabSet::TTabPlace> TTabSet::Layout(TCanvas& canvas, int first, int limit, bool& allFit) {
  std::vector<TTabPlace> placed;
  // Starting past the first tab already means that not all are shown.
  allFit = first == 0;
  // On a dense display the tabs' figure is the 96-dpi one in blocks: widths and the
  // height keep to whole blocks.
  const int s = UiPictureScale(), edge = kEdge * s;
  int x = startMargin_ + edge;
  for (int i = first; i < TabCount(); ++i) {
    // Rounds up to whole blocks: at scale 2 a width of 45 becomes 46. At scale 1, with a start
    // margin of 5, a 48 wide first tab covers 14 to 62 and the next starts at 71, the 9 between
    // them being the shared slanted side.
    int w = (MeasureTab(canvas, i) + s - 1) / s * s;
    TRect r{x, 0, x + w, tabHeight_ / s * s};
    // The right slanted side must fit too, and the first tab that does not fit ends the row, even
    // if a later one is narrower.
    if (r.right + edge > limit) {
      allFit = false;
      break;
    }
    placed.push_back({i, r});
    x = r.right + edge;
  }
  return placed;
}

// At scale 1, with a client area of 185 by 21 and tabs 20 high, this gives 169, 1, 185, 18, and
// the left arrow takes 153 to 169.
TRect TTabSet::RightArrowRect() const {
  int w = ClientWidth();
  int h = std::min(tabHeight_, ClientHeight());
  const int s = UiPictureScale();
  return {w - kArrowWidth * s, s, w, std::max(2 * s, h - 2 * s)};
}

TRect TTabSet::LeftArrowRect() const { return RightArrowRect().Offset(-kArrowWidth * UiPictureScale(), 0); }

bool TTabSet::ArrowsShown() {
  if (!autoScroll_) return false;
  bool allFit = false;
  // Measured from tab 0 against the full width, without room for arrows, so the answer does not
  // depend on the scroll position and the arrows do not vanish while scrolling.
  Layout(measure_.Canvas(), 0, ClientWidth() - endMargin_, allFit);
  return !allFit;
}

std::vector<TTabSet::TTabPlace> TTabSet::VisibleTabs() {
  bool allFit = false;
  TCanvas& c = measure_.Canvas();
  if (ArrowsShown()) return Layout(c, firstIndex_, LeftArrowRect().left - endMargin_, allFit);
  // With AutoScroll on and no arrows the whole row fits, so a leftover firstIndex_ is ignored;
  // with it off, firstIndex_ still applies.
  return Layout(c, autoScroll_ ? 0 : firstIndex_, ClientWidth() - endMargin_, allFit);
}

void TTabSet::ScrollInView(int index) {
  if (index < 0 || !ArrowsShown()) return;
  if (index < firstIndex_) {
    SetFirstIndex(index);
    return;
  }
  // Move the row left until the tab is wholly in view, or it is the first one shown.
  while (firstIndex_ < index) {
    auto tabs = VisibleTabs();
    if (!tabs.empty() && tabs.back().index >= index) break;
    SetFirstIndex(firstIndex_ + 1);
  }
}

void TTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // The arrows are tested before the tabs, and a click on one returns without reaching the
    // inherited handler; a click on a tab does go on to it.
    if (ArrowsShown()) {
      if (LeftArrowRect().Contains(X, Y)) {
        SetFirstIndex(firstIndex_ - 1);
        return;
      }
      if (RightArrowRect().Contains(X, Y)) {
        auto tabs = VisibleTabs();
        if (tabs.empty() || tabs.back().index < TabCount() - 1) SetFirstIndex(firstIndex_ + 1);
        return;
      }
    }
    // The slanted sides overlap; each half belongs to the nearer tab.
    const int edge = kEdge * UiPictureScale();
    for (const TTabPlace& t : VisibleTabs()) {
      // With an edge of 9 a tab reaches 4 pixels left and 5 right of its rectangle. A tab ending
      // at 62 takes X up to 66, and its neighbour starting at 71 takes over at 67, with no gap or
      // overlap.
      if (Y >= 0 && Y < tabHeight_ && X >= t.rect.left - edge / 2 && X < t.rect.right + (edge + 1) / 2) {
        SetTabIndex(t.index);
        break;
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// ---- Painting ----

void TTabSet::DrawShape(TCanvas& c, const TRect& r, TColor fill) {
  POINT shape[4] = {{r.left - kEdge, 0}, {r.left, r.bottom - 1}, {r.right, r.bottom - 1}, {r.right + kEdge, 0}};
  c.Pen().SetColor(fill);
  c.Brush().SetColor(fill);
  c.Brush().SetStyle(bsSolid);
  c.Polygon(shape);
}

void TTabSet::DrawEdges(TCanvas& c, const TRect& r, bool selected) {
  int bottom = r.bottom - 1;
  c.Pen().SetColor(clWindowFrame);
  c.MoveTo(r.left - kEdge, 0);
  c.LineTo(r.left, bottom);
  c.LineTo(r.right, bottom);
  c.LineTo(r.right + kEdge, -1);
  if (!selected) return;
  // The selected tab stands out: a light inner left side, a shadow inside the others.
  c.Pen().SetColor(clBtnHighlight);
  c.MoveTo(r.left - kEdge + 2, 0);
  c.LineTo(r.left + 1, bottom - 1);
  c.Pen().SetColor(clBtnShadow);
  c.MoveTo(r.left + 1, bottom - 1);
  c.LineTo(r.right, bottom - 1);
  c.LineTo(r.right + kEdge - 1, -1);
}

void TTabSet::DrawArrow(TCanvas& c, const TRect& r, bool left, bool enabled) {
  const int s = UiPictureScale();
  FillSolid(c, r, clBtnFace);
  TRect e = r;
  DrawEdge3D(c, e, true, true, s);
  TColor ink = enabled ? clBtnText : clGrayText;
  int cx = r.left + r.Width() / 2 - s, cy = r.top + r.Height() / 2 / s * s;
  for (int i = 0; i < 4; ++i) {
    // Four columns, each one block wide and 2d + 1 blocks high: 1, 3, 5, 7 from the left for the
    // left arrow and the reverse for the right, so the point faces the way it scrolls.
    int d = left ? i : 3 - i;
    FillSolid(c, {cx + (i - 1) * s, cy - d * s, cx + i * s, cy + (d + 1) * s}, ink);
  }
}

void TTabSet::Paint() {
  TCanvas& c = Canvas();
  TRect client = ClientRect();
  if (ditherBackground_) FillChecker(c, client, clBtnHighlight, backgroundColor_, -client.left);
  else FillSolid(c, client, backgroundColor_);

  bool arrows = ArrowsShown();
  std::vector<TTabPlace> tabs = VisibleTabs();
  const int s = UiPictureScale();
  // A tab's shape and edges as at 96 dpi; on a dense display drawn at that size and made
  // blocks, so the slanted sides stay crisp lines of the scale's width.
  auto figure = [&](const TRect& r, const std::function<void(TCanvas&, const TRect&)>& paint) {
    if (s == 1) {
      paint(c, r);
      return;
    }
    // At scale 2 a tab 96 by 40 becomes 9, 0, 57, 20 on a scratch area of 67 by 21. The kEdge
    // offset leaves room for the left slanted side, and the division is exact because Layout keeps
    // to whole blocks.
    TRect small{kEdge, 0, kEdge + r.Width() / s, r.Height() / s};
    DrawInBlocks(c, {r.left - kEdge * s, r.top}, small.right + kEdge + 1, small.bottom + 1, s,
                 [&](TCanvas& scratch) { paint(scratch, small); });
  };
  auto drawTab = [&](const TTabPlace& t) {
    bool selected = t.index == tabIndex_;
    TColor fill = selected ? selectedColor_ : unselectedColor_;
    const TRect& r = t.rect;
    figure(r, [&](TCanvas& on, const TRect& at) { DrawShape(on, at, fill); });
    // The canvas as the handler gets it: the tab filled, the tab set's font.
    c.Brush().SetColor(fill);
    c.Brush().SetStyle(bsSolid);
    c.FillRect(r);
    c.SetFont(Font());
    if (style_ == tsOwnerDraw) {
      if (OnDrawTab) OnDrawTab(this, &c, r, t.index, selected);
    } else {
      // Centred by the height of a fixed sample, so every caption sits on the same line whatever
      // its letters.
      c.TextOut(r.left + 4 * s, r.top + (r.Height() - c.TextHeight("Ag")) / 2, TabCaption(t.index));
    }
    // The edges come after the content, so what a handler paints over the border is covered again.
    figure(r, [&](TCanvas& on, const TRect& at) { DrawEdges(on, at, selected); });
  };
  // The selected tab is held back and drawn after its neighbours and the top line, so that it
  // covers both where they overlap. The pointer stays valid because tabs is not changed during
  // painting.
  const TTabPlace* chosen = nullptr;
  for (const TTabPlace& t : tabs) {
    if (t.index == tabIndex_) chosen = &t;
    else drawTab(t);
  }
  // The edge the tabs hang from; the selected tab is open to the window above it.
  FillSolid(c, {client.left, 0, client.right, s}, clWindowFrame);
  if (chosen) drawTab(*chosen);
  if (arrows) {
    DrawArrow(c, LeftArrowRect(), true, firstIndex_ > 0);
    DrawArrow(c, RightArrowRect(), false, tabs.empty() || tabs.back().index < TabCount() - 1);
  }
}

namespace {

// clBtnFace, a number or "$00BBGGRR", as descriptions write colours.
TColor ColorValue(const TPropValue& v) {
  if (v.kind == TPropValue::Integer) return static_cast<TColor>(v.integer);
  TColor color;
  // The colour is read only after the lookup has succeeded; an unknown name ends in the exception
  // below.
  if (v.kind == TPropValue::Ident && IdentToColor(v.text, color)) return color;
  throw EPropertyError("invalid colour " + v.Describe());
}

// Initialising this constant runs the registration at program start. SetTabIndex ignores an index
// that has no tab yet, so Tabs must be applied before TabIndex.
const bool registered = [] {
  TClassRegistry::Register<TTabSet>("TTabSet", "TWinControl")
      .Enum<TTabSet>("Style", &TTabSet::SetStyle, {{"tsStandard", tsStandard}, {"tsOwnerDraw", tsOwnerDraw}})
      .Int<TTabSet>("TabHeight", &TTabSet::SetTabHeight)
      .Int<TTabSet>("StartMargin", &TTabSet::SetStartMargin)
      .Int<TTabSet>("EndMargin", &TTabSet::SetEndMargin)
      .Int<TTabSet>("TabIndex", &TTabSet::SetTabIndex)
      .Bool<TTabSet>("DitherBackground", &TTabSet::SetDitherBackground)
      .Bool<TTabSet>("AutoScroll", &TTabSet::SetAutoScroll)
      .Property("SelectedColor", [](TComponent& c, const TPropValue& v,
                                    TLoadContext&) { TClassInfo::Cast<TTabSet>(c).SetSelectedColor(ColorValue(v)); })
      .Property("UnselectedColor",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  TClassInfo::Cast<TTabSet>(c).SetUnselectedColor(ColorValue(v));
                })
      .Property("BackgroundColor",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  TClassInfo::Cast<TTabSet>(c).SetBackgroundColor(ColorValue(v));
                })
      .Property("Tabs",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  if (v.kind != TPropValue::List || v.numberList)
                    throw EPropertyError("invalid value " + v.Describe() + " for property 'Tabs'");
                  // Appends to the tabs already there, each without an object.
                  for (const std::string& s : v.items) TClassInfo::Cast<TTabSet>(c).AddTab(s);
                })
      .Evt<TTabSet>("OnChange", &TTabSet::OnChange)
      .Evt<TTabSet>("OnDrawTab", &TTabSet::OnDrawTab)
      .Evt<TTabSet>("OnMeasureTab", &TTabSet::OnMeasureTab);
  return true;
}();

}  // namespace

}  // namespace vcl
