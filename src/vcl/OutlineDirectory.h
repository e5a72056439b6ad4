// TDirectoryOutline: the folders of one drive as an outline, holding the current folder.
#pragma once

#include <string>

#include "vcl/Outline.h"

namespace vcl {

enum TTextCase { tcLowerCase, tcUpperCase, tcAsIs };

class TDirectoryOutline : public TCustomOutline {
 public:
  explicit TDirectoryOutline(TComponent* AOwner);

  // One letter as it was handed over (the tabs give lower case), or 0 on a path
  // without a drive.
  char Drive() const { return drive_; }
  // A letter outside A to Z, or the drive already shown, does nothing. Otherwise the
  // drive's root is entered (EInOutError when it cannot be, changing nothing), the tree
  // is rebuilt there and OnChange raised.
  void SetDrive(char letter);
  // The current folder: absolute, in the text case, no trailing backslash but at a root.
  const std::string& Directory() const { return directory_; }
  // Enters the folder and walks the tree down to it (rebuilding on another drive);
  // OnChange unless it is the current folder already.
  void SetDirectory(const std::string& path);
  TTextCase TextCase() const { return textCase_; }
  void SetTextCase(TTextCase v);
  // The node of a folder path on the tree, if the tree has read its way to it.
  TOutlineNode* FindNode(const std::string& path) const;
  // Builds at the process's current folder if it was not built yet (done by Loaded).
  void EnsureBuilt();
  void Loaded() override;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void ReadChildren(TOutlineNode& node) override;
  void UserSelected(TOutlineNode* previous) override;
  virtual void Change();

 private:
  std::string Cased(const std::string& text) const;
  // Normalises a folder path: absolute, cased, no trailing backslash but at a root.
  std::string Normalize(const std::string& path) const;
  // Clears when the root differs, then walks from the root to directory_, expanding
  // each folder on the way; nodes for folders the listing leaves out are added.
  void Walk();

  char drive_ = 0;
  std::string directory_;
  TTextCase textCase_ = tcLowerCase;
  bool built_ = false;
};

}  // namespace vcl
