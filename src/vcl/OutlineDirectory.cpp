// TDirectoryOutline: building the tree by walking to the current folder, reading subfolders once, choosing.
#include "vcl/OutlineDirectory.h"

#include <algorithm>

#include "rtl/Strings.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/ClassRegistry.h"
#include "win/DirScan.h"
#include "win/DosPath.h"
#include "win/FileNameCase.h"

namespace vcl {

namespace {

// The size test comes first, so a path shorter than two characters is never indexed past its end.
// The letter is compared in upper case: "c:" and "C:" pass, "1:" does not.
bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && rtl::UpCase(path[0]) >= 'A' && rtl::UpCase(path[0]) <= 'Z';
}

// "c:\" for drive paths, "\\server\share" for network paths: the root node's text.
std::string RootPart(const std::string& path) {
  if (HasDriveLetter(path)) return path.substr(0, 2) + "\\";
  return rtl::ExtractFileDrive(path);
}

}  // namespace

TDirectoryOutline::TDirectoryOutline(TComponent* AOwner) : TCustomOutline(AOwner) {}

std::string TDirectoryOutline::Cased(const std::string& text) const {
  switch (textCase_) {
    case tcLowerCase: return win::FileNameLower(text);
    case tcUpperCase: return win::FileNameUpper(text);
    default: return text;
  }
}

// SetDirectory, UserSelected and FindNode bring paths to one form here before comparing them. With
// tcLowerCase, "C:\Temp\" becomes "c:\temp", while "c:\" keeps its backslash because trimming
// stops at the root's length, or at three characters when the root is shorter.
std::string TDirectoryOutline::Normalize(const std::string& path) const {
  std::string full = Cased(rtl::ExpandFileName(path));
  std::string root = RootPart(full);
  while (full.size() > std::max<std::size_t>(root.size(), 3) && full.back() == '\\') full.pop_back();
  return full;
}

void TDirectoryOutline::SetTextCase(TTextCase v) {
  if (v == textCase_) return;
  textCase_ = v;
  // Before the tree is built the new case is only stored; EnsureBuilt picks it up through
  // Normalize.
  if (!built_) return;
  // The texts are the tree's own: rebuild them in the new case.
  directory_ = Normalize(directory_);
  // Walk keeps a tree whose root text already matches, as "c:\" may in both cases, so the old
  // nodes have to be cleared here first.
  Clear(RootPart(directory_));
  Walk();
}

void TDirectoryOutline::EnsureBuilt() {
  if (built_ || IsDestroying()) return;
  // Set before the work, so an OnChange handler that calls SetDirectory or SetDrive does not start
  // a second build, and a build that throws is not tried again at the next paint.
  built_ = true;
  directory_ = Normalize(rtl::GetCurrentDir());
  drive_ = HasDriveLetter(directory_) ? rtl::LowCase(directory_[0]) : 0;
  Walk();
  Change();
  // A start folder no DOS path can name was replaced by the nearest one above it; the
  // user hears of it as soon as the window is up, as from a folder that cannot be entered.
  if (Application) {
    if (DWORD error = win::TakeStartFolderError())
      Application->QueueCall([error] { rtl::RaiseInOutError(static_cast<int>(error)); });
  }
}

void TDirectoryOutline::Loaded() {
  TCustomOutline::Loaded();
  // Runs after the inherited Loaded, when a TextCase read from the form is already in place.
  EnsureBuilt();
}

void TDirectoryOutline::Paint() {
  if (!built_) {
    if (Application) Application->Guard([this] { EnsureBuilt(); });
    else EnsureBuilt();
  }
  TCustomOutline::Paint();
}

// Leads the tree down to directory_ and selects the last folder. Branches already read are kept
// when the root text is the same. It raises no OnChange, so callers that need one call Change
// afterwards.
void TDirectoryOutline::Walk() {
  std::string rootText = RootPart(directory_);
  if (!Root() || Root()->Text() != rootText) Clear(rootText);
  TOutlineNode* node = Root();
  // For "c:\a\b" the rest is "a\b"; for "\\server\share\a" it is "\a", whose empty first part the
  // loop skips. The min keeps substr from throwing if the root text is longer than the directory.
  std::string rest = directory_.substr(std::min(rootText.size(), directory_.size()));
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    // Expanding comes before the search, because a node's children are unknown until its first
    // expansion calls ReadChildren.
    Expand(node);
    TOutlineNode* child = node->FindChild(part);
    if (!child) {
      // A folder the listing leaves out (hidden, system, a dot name) or cannot read:
      // shown anyway, in its place by bytes, so the path down to the folder is there.
      const auto& kids = node->Children();
      auto at =
          std::lower_bound(kids.begin(), kids.end(), part,
                           [](const std::unique_ptr<TOutlineNode>& n, const std::string& t) { return n->Text() < t; });
      // The lower_bound position keeps the children in the byte order that ReadChildren sorts them
      // into, which later searches for a place rely on.
      child = node->Insert(part, static_cast<int>(at - kids.begin()));
      Expand(node);
    }
    node = child;
  }
  // SetSelected does not raise UserSelected, so walking the tree does not change the folder a
  // second time.
  SetSelected(node);
}

void TDirectoryOutline::ReadChildren(TOutlineNode& node) {
  std::vector<std::string> names;
  DWORD error = 0;
  // A folder that cannot be listed simply has no subfolders, as the platform's search says.
  if (!win::ListSubfolders(node.FullPath(), names, error)) return;
  // The case is applied before sorting because it changes the byte order: "Zoo" sorts before
  // "apple", but "zoo" after it.
  for (std::string& n : names) n = Cased(n);
  std::sort(names.begin(), names.end());
  for (std::string& n : names) node.Insert(std::move(n));
}

// Looks only among nodes that exist and expands nothing, so a folder below an unread branch gives
// nullptr, as does a path with another root. A root path leaves no parts to follow and returns the
// root node.
TOutlineNode* TDirectoryOutline::FindNode(const std::string& path) const {
  std::string dir = Normalize(path);
  TOutlineNode* node = Root();
  if (!node) return nullptr;
  std::string rootText = RootPart(dir);
  if (node->Text() != rootText) return nullptr;
  std::string rest = dir.substr(rootText.size());
  std::size_t start = 0;
  while (node && start < rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    start = end + 1;
    if (!part.empty()) node = node->FindChild(part);
  }
  return node;
}

void TDirectoryOutline::SetDrive(char letter) {
  char upper = rtl::UpCase(letter);
  if (upper < 'A' || upper > 'Z') return;
  EnsureBuilt();
  if (upper == rtl::UpCase(drive_)) return;
  std::string root{letter, ':', '\\'};
  // Entered before any member changes: if ChDir throws, the drive, the directory and the tree stay
  // as they were.
  rtl::ChDir(root);
  drive_ = letter;
  directory_ = Cased(root);
  // The new root text equals what RootPart gives for directory_, so Walk does not clear again;
  // with no parts left it just selects the root.
  Clear(directory_);
  Walk();
  Change();
}

void TDirectoryOutline::SetDirectory(const std::string& path) {
  EnsureBuilt();
  std::string dir = Normalize(path);
  if (win::SameFileName(dir, directory_)) return;
  rtl::ChDir(dir);
  directory_ = dir;
  // The drive is replaced only when the letter really differs, so one handed to SetDrive in upper
  // case keeps its form while folders change on that drive.
  if (HasDriveLetter(dir) && rtl::UpCase(dir[0]) != rtl::UpCase(drive_)) drive_ = rtl::LowCase(dir[0]);
  Walk();
  Change();
}

void TDirectoryOutline::UserSelected(TOutlineNode* previous) {
  TOutlineNode* node = Selected();
  if (!node) return;
  std::string path = Normalize(node->FullPath());
  // Choosing the node of the current folder again ends here, without a ChDir or an OnChange.
  if (win::SameFileName(path, directory_)) return;
  try {
    rtl::ChDir(path);
  } catch (...) {
    // The selection stays on the current folder's node.
    SetSelected(previous ? previous : FindNode(directory_));
    // Thrown on only after the selection is back, and before directory_ is assigned, so the tree
    // and directory_ still agree on the old folder when the caller sees the error.
    throw;
  }
  directory_ = path;
  Change();
}

void TDirectoryOutline::Change() {
  if (OnChange) OnChange(this);
}

namespace {

// The member pointer is captured by value, since the setter runs long after this call returned.
// One setter body thus serves all three pictures: it loads the named resource, assigns it to the
// outline's own bitmap and then fits that bitmap to the display scale.
void PictureProperty(TClassInfo& info, const char* name, TBitmap& (TCustomOutline::*picture)()) {
  info.Property(name, [picture](TComponent& c, const TPropValue& v, TLoadContext& ctx) {
    std::string bytes = ctx.ReadResource(TClassInfo::AsString(v));
    TBitmap bitmap;
    bitmap.LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    auto& outline = TClassInfo::Cast<TCustomOutline>(c);
    (outline.*picture)() = bitmap;
    (outline.*picture)().SetTransparent(true);
    outline.FitPicture((outline.*picture)());
  });
}

// The initialiser runs during static initialisation, so the class is registered without an
// explicit call; the bool exists only to give the lambda something to initialise.
const bool registered = [] {
  TClassInfo& info =
      TClassRegistry::Register<TDirectoryOutline>("TDirectoryOutline", "TWinControl")
          .Int<TDirectoryOutline>("ItemHeight", &TCustomOutline::SetItemHeight)
          .SetOf<TDirectoryOutline>("Options", &TCustomOutline::SetOptions,
                                    {{"ooDrawTreeRoot", ooDrawTreeRoot},
                                     {"ooDrawFocusRect", ooDrawFocusRect},
                                     {"ooStretchBitmaps", ooStretchBitmaps}})
          .Enum<TDirectoryOutline>("TextCase", &TDirectoryOutline::SetTextCase,
                                   {{"tcLowerCase", tcLowerCase}, {"tcUpperCase", tcUpperCase}, {"tcAsIs", tcAsIs}})
          .Evt<TDirectoryOutline>("OnChange", &TDirectoryOutline::OnChange);
  PictureProperty(info, "PictureLeaf", &TCustomOutline::PictureLeaf);
  PictureProperty(info, "PictureOpen", &TCustomOutline::PictureOpen);
  PictureProperty(info, "PictureClosed", &TCustomOutline::PictureClosed);
  return true;
}();

}  // namespace

}  // namespace vcl
