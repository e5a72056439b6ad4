// TCustomOutline: node bookkeeping, expansion, selection by mouse and keys, drawing with dotted lines.
#include "vcl/Outline.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "vcl/PaintContext.h"
#include "vcl/Resources.h"
#include "vcl/Screen.h"
#include "win/FileNameCase.h"
#include "win/Utf8.h"

namespace vcl {

// ---- TOutlineNode ----

TOutlineNode::TOutlineNode(TCustomOutline& owner, TOutlineNode* parent, std::string text)
    : owner_(owner), parent_(parent), text_(std::move(text)), level_(parent ? parent->level_ + 1 : 0) {}

// Builds the path from the root down by recursion. A backslash is added where the parent's path
// lacks one, so a root "C:\" with "DOS" and "BIN" below gives "C:\DOS\BIN", not a doubled
// separator after the drive.
std::string TOutlineNode::FullPath() const {
  if (!parent_) return text_;
  std::string path = parent_->FullPath();
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + text_;
}

// This node owns the new child; the returned pointer is borrowed and dies with the tree. An index
// below 0 or past the end appends.
TOutlineNode* TOutlineNode::Insert(std::string text, int index) {
  auto node = std::make_unique<TOutlineNode>(owner_, this, std::move(text));
  // Taken before the move, which leaves node empty.
  TOutlineNode* raw = node.get();
  if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(node));
  else children_.insert(children_.begin() + index, std::move(node));
  owner_.NodesChanged();
  return raw;
}

// Compares exactly, case included, and looks at direct children, not deeper ones.
TOutlineNode* TOutlineNode::FindChild(const std::string& text) const {
  for (const auto& c : children_)
    if (c->text_ == text) return c.get();
  return nullptr;
}

// Walks up from the node's parent, so a node is not its own ancestor and null gives false.
bool TOutlineNode::IsAncestorOf(const TOutlineNode* node) const {
  for (const TOutlineNode* n = node ? node->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

TOutlineNode* TOutlineNode::NextSibling() const {
  if (!parent_) return nullptr;
  const auto& s = parent_->children_;
  // Writing the bound as i + 1 < size avoids subtracting from an unsigned size. The last child
  // falls through to null.
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i].get() == this) return s[i + 1].get();
  return nullptr;
}

// ---- TCustomOutline ----

namespace {

// A picture that isn't found leaves the bitmap empty; FitPicture and PaintRow both test for that.
void LoadPicture(TBitmap& bitmap, const char* name) {
  if (auto data = Resources::Find(name))
    bitmap.LoadFromMemory({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
  bitmap.SetTransparent(true);
}

// Division rounding down for a positive b, where C++ rounds toward zero: FloorDiv(-1, 2) is -1,
// not 0. Scrolling makes coordinates negative, and without this the dot pattern would break at 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The era's dotted tree line: every other pixel.
// On a dense display each dot is an s x s block on a grid of s.
void DottedLine(TCanvas& c, int x1, int y1, int x2, int y2, int s) {
  auto dot = [&](int x, int y) {
    if (s == 1) c.SetPixels(x, y, clGray);
    else FillSolid(c, {x, y, x + s, y + s}, clGray);
  };
  // Dots lie on a checkerboard fixed to the canvas, not to the line's start, so lines that meet
  // share one pattern. With s = 2, (4, 8) is cell 2, 4 and drawn; (4, 6) is cell 2, 3 and left
  // out.
  auto on = [s](int x, int y) { return ((FloorDiv(x, s) + FloorDiv(y, s)) & 1) == 0; };
  // Equal y values mean a horizontal line; otherwise the line is vertical and x2 is ignored. The
  // end point is not included.
  if (y1 == y2)
    for (int x = x1; x < x2; x += s) {
      if (on(x, y1)) dot(x, y1);
    }
  else
    for (int y = y1; y < y2; y += s)
      if (on(x1, y)) dot(x1, y);
}

}  // namespace

TCustomOutline::TCustomOutline(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  // Must be set before the loop below, because FitPicture enlarges by it.
  scale_ = UiPictureScale();
  for (auto [picture, name] : {std::pair{&pictureOpen_, "tree/open.bmp"}, std::pair{&pictureClosed_, "tree/closed.bmp"},
                               std::pair{&pictureLeaf_, "tree/leaf.bmp"}}) {
    LoadPicture(*picture, name);
    FitPicture(*picture);
  }
  // This bitmap is never shown: its canvas lets TextWidth measure outside a paint.
  measure_.SetSize(1, 1);
  hbar_.SetSteps(8);
  for (TScrollBar* bar : {&vbar_, &hbar_}) bar->OnInvalidate = [this] { Invalidate(); };
}

TCustomOutline::~TCustomOutline() = default;

// Replaces the whole tree, which destroys the old nodes: pointers to them must not be used
// afterwards. The selection is dropped first and without a call to UserSelected.
TOutlineNode* TCustomOutline::Clear(const std::string& rootText) {
  selected_ = nullptr;
  ++generation_;
  root_ = std::make_unique<TOutlineNode>(*this, nullptr, rootText);
  vbar_.SetPosition(0);
  hbar_.SetPosition(0);
  // Also marks rows_ stale, which until then still points at the old nodes.
  NodesChanged();
  return root_.get();
}

// The row list goes stale even during an update, but layout and repaint are put off. Whoever
// raises updating_ has to call this again once it is back at 0, as Expand does.
void TCustomOutline::NodesChanged() {
  rowsValid_ = false;
  if (updating_ > 0) return;
  UpdateScrollBars();
  Invalidate();
}

// Lists the shown nodes from top to bottom, rebuilt on first use after a change. The walk uses its
// own stack: a root with an open A (holding A1) and B gives root, A, A1, B. The result refers to
// rows_ itself, so a rebuild changes it under a caller who keeps it.
const std::vector<TOutlineNode*>& TCustomOutline::VisibleRows() const {
  if (rowsValid_) return rows_;
  rows_.clear();
  if (root_) {
    std::vector<TOutlineNode*> stack{root_.get()};
    while (!stack.empty()) {
      TOutlineNode* n = stack.back();
      stack.pop_back();
      rows_.push_back(n);
      // Pushed in reverse so that the first child is popped first.
      if (n->expanded_)
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  rowsValid_ = true;
  return rows_;
}

// Gives -1 for null and for a node hidden under a closed ancestor.
int TCustomOutline::RowOf(const TOutlineNode* node) const {
  const auto& rows = VisibleRows();
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

void TCustomOutline::SetSelected(TOutlineNode* node) {
  if (node == selected_) return;
  // The selection is always visible: its ancestors open.
  for (TOutlineNode* p = node ? node->parent_ : nullptr; p; p = p->parent_)
    if (!p->expanded_) Expand(p);
  selected_ = node;
  // Comes after the ancestors are open, since ScrollInView does nothing for a node without a row.
  ScrollInView(node);
  Invalidate();
}

// The path for mouse and keys: unlike SetSelected it reports the change, after the new selection
// is in place. previous is null if nothing was selected.
void TCustomOutline::SelectByUser(TOutlineNode* node) {
  if (!node || node == selected_) return;
  TOutlineNode* previous = selected_;
  SetSelected(node);
  UserSelected(previous);
}

void TCustomOutline::Expand(TOutlineNode* node) {
  if (!node || node->expanded_) return;
  if (!node->childrenKnown_) {
    // Set before reading, so that an Expand of the same node from within ReadChildren doesn't read
    // again.
    node->childrenKnown_ = true;
    // One layout for all the children, not one per child.
    ++updating_;
    // Lowers the count on leaving the block, by an exception too, so the NodesChanged below does
    // its full work.
    struct Done {
      int& n;
      ~Done() { --n; }
    } done{updating_};
    ReadChildren(*node);
  }
  if (node->children_.empty()) {
    // The node turned out to have no children and stays closed; the repaint removes its box.
    Invalidate();
    return;
  }
  node->expanded_ = true;
  NodesChanged();
}

// Descendants keep their own expanded state and show it again on reopening. A selection that would
// be hidden moves up to this node and is reported like a user's choice.
void TCustomOutline::Collapse(TOutlineNode* node) {
  if (!node || !node->expanded_) return;
  node->expanded_ = false;
  NodesChanged();
  if (node->IsAncestorOf(selected_)) SelectByUser(node);
}

void TCustomOutline::Toggle(TOutlineNode* node) {
  if (!node) return;
  if (node->expanded_) Collapse(node);
  else Expand(node);
}

// ---- Geometry ----

TRect TCustomOutline::ClientRect() const {
  int b = Border();
  int w = Width() - 2 * b - (vbar_.Visible() ? TScrollBar::Size() : 0);
  int h = Height() - 2 * b - (hbar_.Visible() ? TScrollBar::Size() : 0);
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

int TCustomOutline::Border() const { return SunkenFrameWidth(Ctl3D()); }

TPoint TCustomOutline::ClientOffset() const { return {Border(), Border()}; }

// Counts whole rows, at least one: a client height of 97 with rows of 16 gives 6.
int TCustomOutline::PageRows() const { return std::max(1, ClientHeight() / std::max(1, itemHeight_)); }

// Measured from the unscrolled left edge; callers subtract LeftPixel() to get a client position.
int TCustomOutline::TextX(const TOutlineNode& node) const {
  return ShownPictureX(node.level_) + PictureOf(node).Width() + 4 * scale_;
}

void TCustomOutline::FitPicture(TBitmap& picture) const {
  if (scale_ <= 1 || picture.Empty()) return;
  bool transparent = picture.Transparent();
  picture.SetDib(std::make_shared<gdi::Dib>(ScaleUpPicture(picture.Dib(), scale_)));
  picture.SetTransparent(transparent);
}

// The width is kept in the node, with a negative value meaning not yet measured. FontChanged
// resets it.
int TCustomOutline::TextWidth(const TOutlineNode& node) {
  if (node.textWidth_ < 0) {
    TCanvas& c = measure_.Canvas();
    c.SetFont(Font());
    node.textWidth_ = c.TextWidth(node.text_);
  }
  return node.textWidth_;
}

TRect TCustomOutline::TextRect(const TOutlineNode& node) {
  int row = RowOf(&node);
  int x = TextX(node) - LeftPixel();
  int y = (row - TopRow()) * itemHeight_;
  return {x - 1, y, x + TextWidth(node) + 2, y + itemHeight_};
}

void TCustomOutline::UpdateScrollBars() {
  const auto& rows = VisibleRows();
  int widest = 0;
  for (const TOutlineNode* n : rows) widest = std::max(widest, TextX(*n) + TextWidth(*n) + 2);
  int b = Border();
  int outerW = Width() - 2 * b, outerH = Height() - 2 * b;
  // The product is taken in long long, as many rows times their height could overflow an int.
  const auto [h, v] = TScrollBar::Needed(widest, static_cast<long long>(rows.size()) * itemHeight_, outerW, outerH);
  const int size = TScrollBar::Size();
  // A bar on one side shortens the other. With a width of 121, a border of 2 and bars of 16,
  // outerW is 117, clientW 101, and the vertical bar runs from 103 to 119.
  int clientW = std::max(0, outerW - (v ? size : 0));
  int clientH = std::max(0, outerH - (h ? size : 0));
  vbar_.SetBounds(v ? TRect{b + clientW, b, b + clientW + size, b + clientH} : TRect{0, 0, 0, 0});
  hbar_.SetBounds(h ? TRect{b, b + clientH, b + clientW, b + clientH + size} : TRect{0, 0, 0, 0});
  // The vertical bar counts in rows, the horizontal one in pixels.
  vbar_.SetParams(static_cast<int>(rows.size()), std::max(1, clientH / std::max(1, itemHeight_)));
  hbar_.SetParams(widest, std::max(1, clientW));
}

void TCustomOutline::SetTopRow(int row) {
  if (vbar_.SetPosition(row)) Invalidate();
}

// Scrolls no further than needed: with 6 rows to a page and row 0 on top, row 8 makes row 3 the
// top one.
void TCustomOutline::ScrollInView(const TOutlineNode* node) {
  int row = node ? RowOf(node) : -1;
  if (row < 0) return;
  int page = PageRows();
  if (row < TopRow()) SetTopRow(row);
  else if (row >= TopRow() + page) SetTopRow(row - page + 1);
}

void TCustomOutline::SetItemHeight(int v) {
  // Kept at 1 or more because it is a divisor in the row calculations.
  v = std::max(v, 1);
  if (v == itemHeight_) return;
  itemHeight_ = v;
  NodesChanged();
}

void TCustomOutline::SetOptions(TOutlineOptions v) {
  if (v == options_) return;
  options_ = v;
  Invalidate();
}

void TCustomOutline::SetPictureLeaf(const TBitmap& v) {
  pictureLeaf_ = v;
  pictureLeaf_.SetTransparent(true);
  // The picture's width shifts the text, so the layout is redone, not just the painting.
  NodesChanged();
}

void TCustomOutline::BoundsChanged() {
  UpdateScrollBars();
  TCustomControl::BoundsChanged();
}

void TCustomOutline::FontChanged() {
  // Visits closed branches too: their nodes may hold widths measured in the old font.
  std::vector<TOutlineNode*> stack;
  if (root_) stack.push_back(root_.get());
  while (!stack.empty()) {
    TOutlineNode* n = stack.back();
    stack.pop_back();
    n->textWidth_ = -1;
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  UpdateScrollBars();
  TCustomControl::FontChanged();
}

void TCustomOutline::ScaleBy(int M, int D) {
  TCustomControl::ScaleBy(M, D);
  SetItemHeight(static_cast<int>(static_cast<long long>(itemHeight_) * M / D));
}

const TBitmap& TCustomOutline::PictureOf(const TOutlineNode& node) const {
  if (!node.children_.empty()) return node.expanded_ ? pictureOpen_ : pictureClosed_;
  return pictureLeaf_;
}

// Tests x alone, unscrolled; the caller has already found the row. With an odd kBox the area
// reaches s pixels beyond the drawn box on either side.
bool TCustomOutline::OnBox(const TOutlineNode& node, int x) const {
  bool expandable = !node.childrenKnown_ || !node.children_.empty();
  const int s = scale_, lx = ShownLineX(node.level_);
  return expandable && x >= lx - (kBox / 2 + 1) * s && x <= lx + (kBox / 2 + 1) * s + s - 1;
}

// ---- Input ----

void TCustomOutline::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  downOnRow_ = false;
  int b = Border();
  if (Button == mbLeft) {
    for (TScrollBar* bar : {&vbar_, &hbar_}) {
      // X and Y are client coordinates while the bars lie in window coordinates, hence the border
      // added.
      if (bar->MouseDown(X + b, Y + b)) {
        if (bar->Tracking()) tracking_ = bar;
        return;
      }
    }
  }
  if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return;
  const auto& rows = VisibleRows();
  int row = TopRow() + Y / std::max(1, itemHeight_);
  if (Button == mbLeft && row < static_cast<int>(rows.size())) {
    TOutlineNode* node = rows[static_cast<std::size_t>(row)];
    if (OnBox(*node, X + LeftPixel())) {
      Toggle(node);
    } else {
      // Lets DblClick tell a press on a row from one on a box, which has already toggled the node.
      downOnRow_ = true;
      SelectByUser(node);
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomOutline::MouseMove(TShiftState Shift, int X, int Y) {
  if (tracking_) {
    tracking_->MouseMove(X + Border(), Y + Border());
    return;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomOutline::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (tracking_ && Button == mbLeft) {
    tracking_->MouseUp();
    tracking_ = nullptr;
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomOutline::DblClick() {
  // On a row: open or close it; on a box or a bar the first click did the work.
  if (downOnRow_ && selected_) Toggle(selected_);
  TCustomControl::DblClick();
}

void TCustomOutline::CancelMode() {
  if (tracking_) tracking_->Cancel();
  tracking_ = nullptr;
  TCustomControl::CancelMode();
}

bool TCustomOutline::DoMouseWheel(TShiftState, int delta, TPoint) {
  // One wheel notch is 120 and moves three rows: from top row 10, a delta of 120 goes to 7 and
  // -120 to 13.
  SetTopRow(TopRow() - delta / 120 * 3);
  return true;
}

void TCustomOutline::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Fetched after the inherited call, whose handlers may change the tree or Key.
  const auto& rows = VisibleRows();
  if (rows.empty()) return;
  int at = selected_ ? RowOf(selected_) : -1;
  int last = static_cast<int>(rows.size()) - 1;
  // One row less than a page, so a row of the old view stays in sight.
  int page = std::max(1, PageRows() - 1);
  auto go = [&](int row) { SelectByUser(rows[static_cast<std::size_t>(std::clamp(row, 0, last))]); };
  switch (Key) {
    case VK_UP: go(at < 0 ? 0 : at - 1); break;
    case VK_DOWN: go(at < 0 ? 0 : at + 1); break;
    case VK_PRIOR: go(at - page); break;
    case VK_NEXT: go(at < 0 ? page : at + page); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    case VK_LEFT:
      if (!selected_) break;
      // The first press closes an open node, the next goes to its parent.
      if (selected_->expanded_) Collapse(selected_);
      else if (selected_->parent_) SelectByUser(selected_->parent_);
      break;
    case VK_RIGHT:
      if (!selected_) break;
      if (!selected_->expanded_) Expand(selected_);
      else if (!selected_->children_.empty()) SelectByUser(selected_->children_.front().get());
      break;
    case 0x6B:
    case 0xBB:
      if (selected_) Expand(selected_);
      break;  // VK_ADD, VK_OEM_PLUS
    case 0x6D:
    case 0xBD:
      if (selected_) Collapse(selected_);
      break;  // VK_SUBTRACT, VK_OEM_MINUS
    default: break;
  }
}

void TCustomOutline::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  unsigned char c = static_cast<unsigned char>(Key);
  // Plus and minus were already handled in KeyDown as expand and collapse.
  if (c <= 32 || c == 127 || c == '+' || c == '-') return;
  const auto& rows = VisibleRows();
  int count = static_cast<int>(rows.size());
  int at = selected_ ? RowOf(selected_) : -1;
  std::string typed;
  win::AppendUtf8(typed, c);
  for (int step = 1; step <= count; ++step) {
    // Starts after the selection and wraps round: with 5 rows and row 3 selected it tries 4, 0, 1,
    // 2, 3. Without a selection at is -1 and the search starts at row 0.
    TOutlineNode* n = rows[static_cast<std::size_t>((at + step + count) % count)];
    if (n->text_.size() >= typed.size() &&
        win::SameFileName(std::string_view(n->text_).substr(0, typed.size()), typed)) {
      SelectByUser(n);
      return;
    }
  }
}

void TCustomOutline::DoEnter() {
  // The focus rectangle depends on Focused(), so gaining or losing the focus needs a repaint.
  Invalidate();
  TCustomControl::DoEnter();
}

void TCustomOutline::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

// ---- Painting ----

void TCustomOutline::PaintNonClient(TCanvas& canvas) {
  TRect r{0, 0, Width(), Height()};
  DrawSunkenFrame(canvas, r, Ctl3D());
  vbar_.Paint(canvas);
  hbar_.Paint(canvas);
  // The corner where the bars meet belongs to neither and is filled here.
  if (vbar_.Visible() && hbar_.Visible())
    FillSolid(canvas, {vbar_.Bounds().left, hbar_.Bounds().top, vbar_.Bounds().right, hbar_.Bounds().bottom},
              clBtnFace);
}

void TCustomOutline::Paint() {
  TCanvas& c = Canvas();
  const auto& rows = VisibleRows();
  int first = TopRow();
  // One more than the whole rows, for a row cut off at the bottom.
  int count = ClientHeight() / std::max(1, itemHeight_) + 1;
  for (int i = 0; i < count && first + i < static_cast<int>(rows.size()); ++i)
    PaintRow(c, *rows[static_cast<std::size_t>(first + i)], i * itemHeight_);
}

void TCustomOutline::PaintRow(TCanvas& c, const TOutlineNode& node, int y) {
  const int s = scale_;
  int dx = -LeftPixel();
  // The middle row's block of s pixels, as the 96-dpi row's middle pixel.
  int mid = y + (itemHeight_ / s / 2) * s;
  int level = node.level_;
  // Lines of the ancestors that have siblings still to come below.
  for (const TOutlineNode* a = node.parent_; a && a->parent_; a = a->parent_)
    if (a->NextSibling()) {
      int x = ShownLineX(a->level_) + dx;
      DottedLine(c, x, y, x, y + itemHeight_, s);
    }
  bool lines = level > 0 || options_.Contains(ooDrawTreeRoot);
  if (lines) {
    int x = ShownLineX(level) + dx;
    // A last child's line stops at the middle and forms an elbow; otherwise it runs on to the next
    // sibling.
    if (level > 0) DottedLine(c, x, y, x, node.NextSibling() ? y + itemHeight_ : mid + s, s);
    DottedLine(c, x, mid, ShownPictureX(level) + dx, mid, s);
  }
  if (!node.childrenKnown_ || !node.children_.empty()) {
    const int box = kBox * s, half = kBox / 2 * s;
    int x = ShownLineX(level) + dx - half, top = mid - half;
    TRect r{x, top, x + box, top + box};
    // Filled after the lines are drawn, so they don't show through the box.
    FillSolid(c, r, clWindow);
    FillSolid(c, {r.left, r.top, r.right, r.top + s}, clGray);
    FillSolid(c, {r.left, r.bottom - s, r.right, r.bottom}, clGray);
    FillSolid(c, {r.left, r.top, r.left + s, r.bottom}, clGray);
    FillSolid(c, {r.right - s, r.top, r.right, r.bottom}, clGray);
    FillSolid(c, {x + 2 * s, mid, x + box - 2 * s, mid + s}, clBlack);
    // The upright stroke turns the minus into a plus for a closed node, including one whose
    // children aren't read yet.
    if (!node.expanded_) FillSolid(c, {x + half, top + 2 * s, x + half + s, top + box - 2 * s}, clBlack);
  }
  const TBitmap& picture = PictureOf(node);
  if (!picture.Empty()) {
    int py = y + (itemHeight_ - picture.Height()) / 2;
    c.Draw(ShownPictureX(level) + dx, py, picture);
  }
  int tx = TextX(node) + dx;
  int tw = TextWidth(node);
  TRect text{tx - 1, y + 1, tx + tw + 1, y + itemHeight_ - 1};
  bool selected = &node == selected_;
  FillSolid(c, text, selected ? clHighlight : Color());
  // The background is already filled, so the text is drawn with a clear brush; the solid style is
  // restored right after.
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(selected ? clHighlightText : Font().Color());
  int ty = y + (itemHeight_ - c.TextHeight("Ag")) / 2;
  c.TextRect(text, tx, ty, node.text_);
  c.Brush().SetStyle(bsSolid);
  if (selected && Focused() && options_.Contains(ooDrawFocusRect)) {
    c.Brush().SetColor(Color());
    c.Font().SetColor(Font().Color());
    c.DrawFocusRect(text);
  }
}

}  // namespace vcl
