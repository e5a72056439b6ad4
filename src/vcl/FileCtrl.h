// TFileListBox: the sorted list of the files of one folder that match a mask, with single selection.
#pragma once

#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/FileCtrlFolderCache.h"
#include "vcl/ScrollBar.h"

namespace vcl {

// ftNormal offers plain files; ftReadOnly, ftHidden, ftSystem and ftArchive add or
// restrict by attribute as the platform's list does. Folders are never offered.
enum TFileAttr { ftReadOnly, ftHidden, ftSystem, ftVolumeID, ftDirectory, ftArchive, ftNormal };
using TFileType = TSet<TFileAttr>;

class TFileListBox : public TCustomControl {
 public:
  explicit TFileListBox(TComponent* AOwner);
  ~TFileListBox() override;

  // The folder in the form the system reports after entering it. Setting another one
  // enters it (EInOutError when it cannot) and re-reads once the list exists.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& path);
  // Patterns separated by ";"; a different text re-reads once the list exists.
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);
  TFileType FileType() const { return fileType_; }
  void SetFileType(TFileType v);
  // Shows a folder (or a folder and a pattern, or a file in its folder); see the .cpp.
  void ApplyFilePath(const std::string& path);

  // The first query of the entries or the selection, the first paint or the first
  // input creates the list: the folder is read and OnChange raised.
  int ItemIndex();
  // Selects from the program: scrolls it into view, raises nothing.
  void SetItemIndex(int index);
  const std::vector<std::string>& Items();
  int Count() { return static_cast<int>(Items().size()); }
  // The folder, one backslash (none after a root) and the selected name; "" without one.
  std::string FileName();
  bool HandleAllocated() const { return created_; }
  // How often the folder itself was read from the disk (re-reads share one read).
  int DirectoryReads() const { return cache_.DirectoryReads(); }

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);
  int TopIndex() const { return top_; }
  void SetTopIndex(int v);
  // Re-reads the folder (and creates the list if it did not exist yet).
  void ReadFileNames();

  TRect ClientRect() const override;
  TPoint ClientOffset() const override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
  void CancelMode() override;
  void ScaleBy(int M, int D) override;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void PaintNonClient(TCanvas& canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void DblClick() override;
  void BoundsChanged() override;
  virtual void Change();
  std::unique_ptr<TAccessible> CreateAccessible() override;

 private:
  friend class TFileListAccessible;
  void EnsureCreated();
  // EnsureCreated, then the names of the last read in items_ and the bar set for them.
  void EnsureRead();
  // Invalidate without asking ClientRect, which waits for a pending read.
  void InvalidateWhole();
  bool Wanted(DWORD attributes) const;
  int Border() const;
  bool BarShown() const;
  int VisibleRows() const;
  void UpdateBar();
  void ScrollInView(int index);
  // A selection by the user: raises OnChange when it differs from the last one raised.
  void SelectByUser(int index);
  int RowAt(int y) const;

  std::string directory_;
  std::string mask_ = "*.*";
  TFileType fileType_{ftNormal};
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int lastChange_ = -1;
  int top_ = 0;
  int itemHeight_ = 16;
  bool created_ = false;
  bool readPending_ = false;  // a read's entries are still with cache_
  bool selecting_ = false;    // the left button is down on the rows
  bool downOnBar_ = false;
  TScrollBar bar_{sbVertical};
  TFileCtrlFolderCache cache_;
};

}  // namespace vcl
