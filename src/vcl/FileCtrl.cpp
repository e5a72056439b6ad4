// TFileListBox: reading by mask, sorting, selection by mouse and keyboard, painting with a sunken border.
#include "vcl/FileCtrl.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"
#include "vcl/PaintContext.h"
#include "win/FileNameCase.h"
#include "win/Utf8.h"
#include "win/Wildcard.h"
#include "win/WinFile.h"

namespace vcl {

namespace {

// The first character of a UTF-8 name, for the jump by typed letter.
std::string_view FirstCharacter(std::string_view name) {
  if (name.empty()) return name;
  return name.substr(0, std::max<std::size_t>(1, win::Utf8Length(name, 0)));  // a stray byte stands alone
}

// A typed character (Latin-1, as the form hands it on) as UTF-8.
std::string Latin1ToUtf8(char key) {
  std::string out;
  win::AppendUtf8(out, static_cast<unsigned char>(key));
  return out;
}

}  // namespace

TFileListBox::TFileListBox(TComponent* AOwner) : TCustomControl(AOwner), directory_(rtl::GetCurrentDir()) {
  SetBounds(0, 0, 145, 97);
  SetColor(clWindow);
  SetTabStop(true);
  bar_.OnScroll = [this](int position) { top_ = position; };
  bar_.OnInvalidate = [this] { Invalidate(); };
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::EnsureCreated() {
  if (created_ || IsDestroying()) return;
  created_ = true;
  ReadFileNames();
}

void TFileListBox::EnsureRead() {
  EnsureCreated();
  if (!readPending_) return;
  readPending_ = false;
  std::vector<win::ScanEntry> found = cache_.Finish();
  items_.reserve(found.size());
  for (win::ScanEntry& e : found) {
    if (!Wanted(e.attributes)) continue;
    // One search per pattern: a name matched by two patterns is listed twice.
    for (int i = 1; i < e.patterns; ++i) items_.push_back(e.name);
    items_.push_back(std::move(e.name));
  }
  UpdateBar();
}

void TFileListBox::SetDirectory(const std::string& path) {
  if (created_ && win::SameFileName(path, directory_)) return;
  rtl::ChDir(path);
  directory_ = rtl::GetCurrentDir();
  if (created_) ReadFileNames();
}

void TFileListBox::SetMask(const std::string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  if (created_) ReadFileNames();
}

void TFileListBox::SetFileType(TFileType v) {
  if (v == fileType_) return;
  fileType_ = v;
  if (created_) ReadFileNames();
}

bool TFileListBox::Wanted(DWORD a) const {
  if ((a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return false;
  if ((a & FILE_ATTRIBUTE_HIDDEN) && !fileType_.Contains(ftHidden)) return false;
  if ((a & FILE_ATTRIBUTE_SYSTEM) && !fileType_.Contains(ftSystem)) return false;
  if (fileType_.Contains(ftNormal)) return true;
  return (fileType_.Contains(ftReadOnly) && (a & FILE_ATTRIBUTE_READONLY)) ||
         (fileType_.Contains(ftHidden) && (a & FILE_ATTRIBUTE_HIDDEN)) ||
         (fileType_.Contains(ftSystem) && (a & FILE_ATTRIBUTE_SYSTEM)) ||
         (fileType_.Contains(ftArchive) && (a & FILE_ATTRIBUTE_ARCHIVE));
}

void TFileListBox::ReadFileNames() {
  created_ = true;
  // Entering first: a folder that cannot be entered leaves everything as it was.
  rtl::ChDir(directory_);
  DWORD error = 0;
  // Read-only matters only to a list that offers read-only files but not all files.
  bool readOnlyWanted = fileType_.Contains(ftReadOnly) && !fileType_.Contains(ftNormal);
  // The folder's names are read now; a large folder's attributes arrive while the
  // program gets on, and everything that looks at the names waits for them (EnsureRead).
  // The platform's search finds nothing in a folder it may enter but not read: Finish
  // then gives nothing.
  cache_.Start(directory_, win::SplitMask(mask_), error, readOnlyWanted);
  readPending_ = true;
  items_.clear();
  itemIndex_ = -1;
  top_ = 0;
  bar_.SetPosition(0);
  InvalidateWhole();
  Change();
}

void TFileListBox::InvalidateWhole() {
  TForm* form = GetParentForm();
  if (!form || !Visible()) return;
  // The frame and all inside it, whatever the names turn out to be.
  TPoint o = ClientToWindow({0, 0}), off = ClientOffset();
  form->InvalidateWindowRect(TRect{-off.x, -off.y, Width() - off.x, Height() - off.y}.Offset(o.x, o.y));
}

void TFileListBox::ApplyFilePath(const std::string& path) {
  if (path.empty() || win::SameFileName(path, FileName())) return;
  std::string full = rtl::ExpandFileName(path);
  std::string last = rtl::ExtractFileName(full);
  std::string folder = full;
  std::string pattern, file;
  if (!last.empty() && last.find_first_of("*?") != std::string::npos) {
    pattern = last;
    folder = rtl::ExtractFileDir(full);
  } else if (!last.empty() && rtl::FileExists(full)) {
    file = last;
    folder = rtl::ExtractFileDir(full);
  }
  if (!win::SameFileName(folder, directory_)) SetDirectory(folder);
  if (!pattern.empty()) SetMask(pattern);
  if (!file.empty()) {
    for (int i = 0; i < Count(); ++i)
      if (win::SameFileName(items_[static_cast<std::size_t>(i)], file)) {
        SelectByUser(i);
        break;
      }
  }
}

int TFileListBox::ItemIndex() {
  EnsureCreated();
  return itemIndex_;
}

void TFileListBox::SetItemIndex(int index) {
  EnsureRead();
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  ScrollInView(index);
  Invalidate();
}

const std::vector<std::string>& TFileListBox::Items() {
  EnsureRead();
  return items_;
}

std::string TFileListBox::FileName() {
  EnsureCreated();
  if (itemIndex_ < 0) return {};  // always so while a read is pending
  std::string path = directory_;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + items_[static_cast<std::size_t>(itemIndex_)];
}

void TFileListBox::Change() {
  lastChange_ = itemIndex_;
  if (OnChange) OnChange(this);
}

void TFileListBox::SelectByUser(int index) {
  if (items_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
  if (index != itemIndex_) {
    itemIndex_ = index;
    ScrollInView(index);
    Invalidate();
  }
  if (itemIndex_ != lastChange_) Change();
}

// ---- Geometry ----

int TFileListBox::Border() const { return SunkenFrameWidth(Ctl3D()); }

bool TFileListBox::BarShown() const {
  long long needed = static_cast<long long>(items_.size()) * itemHeight_;
  return needed > Height() - 2 * Border();
}

TRect TFileListBox::ClientRect() const {
  // Whether the bar takes room depends on the names of a pending read.
  if (readPending_) const_cast<TFileListBox*>(this)->EnsureRead();
  int b = Border();
  int w = Width() - 2 * b - (BarShown() ? TScrollBar::Size() : 0);
  int h = Height() - 2 * b;
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

TPoint TFileListBox::ClientOffset() const { return {Border(), Border()}; }

int TFileListBox::VisibleRows() const { return std::max(1, ClientHeight() / std::max(1, itemHeight_)); }

void TFileListBox::UpdateBar() {
  int b = Border();
  bar_.SetParams(static_cast<int>(items_.size()), VisibleRows());
  if (BarShown()) bar_.SetBounds({Width() - b - TScrollBar::Size(), b, Width() - b, Height() - b});
  else bar_.SetBounds({0, 0, 0, 0});
  bar_.SetPosition(top_);
  top_ = bar_.Position();
}

void TFileListBox::SetTopIndex(int v) {
  EnsureRead();
  bar_.SetPosition(v);
  if (bar_.Position() == top_) return;
  top_ = bar_.Position();
  Invalidate();
}

void TFileListBox::ScrollInView(int index) {
  if (index < 0) return;
  int rows = VisibleRows();
  if (index < top_) SetTopIndex(index);
  else if (index >= top_ + rows) SetTopIndex(index - rows + 1);
}

void TFileListBox::SetItemHeight(int v) {
  v = std::max(v, 1);
  if (v == itemHeight_) return;
  itemHeight_ = v;
  UpdateBar();
  Invalidate();
}

void TFileListBox::BoundsChanged() {
  UpdateBar();
  TCustomControl::BoundsChanged();
}

void TFileListBox::ScaleBy(int M, int D) {
  TCustomControl::ScaleBy(M, D);
  SetItemHeight(static_cast<int>(static_cast<long long>(itemHeight_) * M / D));
}

int TFileListBox::RowAt(int y) const {
  if (y < 0) return -1;
  int row = top_ + y / std::max(1, itemHeight_);
  return row < static_cast<int>(items_.size()) ? row : -1;
}

// ---- Input ----

void TFileListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  EnsureRead();
  downOnBar_ = false;
  if (X >= ClientWidth() && bar_.Visible()) {
    downOnBar_ = true;
    if (Button == mbLeft) bar_.MouseDown(X + Border(), Y + Border());
    return;
  }
  if (Button == mbLeft) {
    selecting_ = true;
    int row = RowAt(Y);
    if (row >= 0) SelectByUser(row);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TFileListBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (readPending_) EnsureRead();
  if (bar_.Tracking()) {
    bar_.MouseMove(X + Border(), Y + Border());
    return;
  }
  if (selecting_ && !items_.empty()) {
    // Dragging past the top or bottom edge pulls the next row into view.
    int rows = VisibleRows();
    int row = Y < 0 ? top_ - 1 : Y >= rows * itemHeight_ ? top_ + rows : RowAt(Y);
    if (row >= 0 || Y < 0) SelectByUser(std::max(row, 0));
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TFileListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (bar_.Tracking() && Button == mbLeft) {
    bar_.MouseUp();
    return;
  }
  if (Button == mbLeft) selecting_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TFileListBox::DblClick() {
  // A double click on the scroll bar only scrolls.
  if (!downOnBar_) TCustomControl::DblClick();
}

void TFileListBox::CancelMode() {
  bar_.Cancel();
  selecting_ = false;
  TCustomControl::CancelMode();
}

bool TFileListBox::DoMouseWheel(TShiftState, int delta, TPoint) {
  SetTopIndex(top_ - delta / 120 * 3);
  return true;
}

void TFileListBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  EnsureRead();
  int count = static_cast<int>(items_.size());
  if (count == 0) return;
  int page = std::max(1, VisibleRows() - 1);
  int at = itemIndex_;
  int target;
  switch (Key) {
    case VK_UP:
    case VK_LEFT: target = at < 0 ? 0 : at - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = at < 0 ? 0 : at + 1; break;
    case VK_PRIOR: target = at < 0 ? 0 : at - page; break;
    case VK_NEXT: target = at < 0 ? 0 : at + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
  }
  SelectByUser(target);
}

void TFileListBox::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  unsigned char c = static_cast<unsigned char>(Key);
  if (c < 32 || c == 127) return;
  EnsureRead();
  // The next name after the selected one that begins with the letter, from the top again.
  std::string typed = Latin1ToUtf8(Key);
  int count = static_cast<int>(items_.size());
  for (int step = 1; step <= count; ++step) {
    int i = ((itemIndex_ < 0 ? -1 : itemIndex_) + step) % count;
    if (win::SameFileName(FirstCharacter(items_[static_cast<std::size_t>(i)]), typed)) {
      SelectByUser(i);
      return;
    }
  }
}

void TFileListBox::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TFileListBox::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

// ---- Painting ----

void TFileListBox::PaintNonClient(TCanvas& canvas) {
  if (readPending_) EnsureRead();
  TRect r{0, 0, Width(), Height()};
  DrawSunkenFrame(canvas, r, Ctl3D());
  bar_.Paint(canvas);
}

void TFileListBox::Paint() {
  if (!created_ || readPending_) {
    if (Application) Application->Guard([this] { EnsureRead(); });
    else EnsureRead();
  }
  TCanvas& c = Canvas();
  int width = ClientWidth();
  int rows = ClientHeight() / std::max(1, itemHeight_) + 1;
  // The focus rectangle goes on the caret's row before its text: our substitute faces
  // put an underscore on the cell's last row, where the platform's leave it clear.
  int caret = Focused() ? (itemIndex_ < 0 ? 0 : itemIndex_) : -1;
  for (int row = 0; row < rows; ++row) {
    int i = top_ + row;
    if (i >= static_cast<int>(items_.size()) && i != caret) break;
    TRect r{0, row * itemHeight_, width, (row + 1) * itemHeight_};
    bool selected = i == itemIndex_;
    if (i < static_cast<int>(items_.size())) FillSolid(c, r, selected ? clHighlight : Color());
    if (i == caret) {
      c.Brush().SetColor(Color());
      c.Font().SetColor(Font().Color());
      c.DrawFocusRect(r);
    }
    if (i >= static_cast<int>(items_.size())) break;
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(selected ? clHighlightText : Font().Color());
    // Names wider than the list are cut at its right edge.
    c.TextRect(r, r.left + 2, r.top, items_[static_cast<std::size_t>(i)]);
    c.Brush().SetStyle(bsSolid);
  }
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<TFileListBox>("TFileListBox", "TWinControl")
      .Str<TFileListBox>("Mask", &TFileListBox::SetMask)
      .Int<TFileListBox>("ItemHeight", &TFileListBox::SetItemHeight)
      .SetOf<TFileListBox>("FileType", &TFileListBox::SetFileType,
                           {{"ftReadOnly", ftReadOnly},
                            {"ftHidden", ftHidden},
                            {"ftSystem", ftSystem},
                            {"ftVolumeID", ftVolumeID},
                            {"ftDirectory", ftDirectory},
                            {"ftArchive", ftArchive},
                            {"ftNormal", ftNormal}})
      .Evt<TFileListBox>("OnChange", &TFileListBox::OnChange);
  return true;
}();

}  // namespace

}  // namespace vcl
