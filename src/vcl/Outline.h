// TCustomOutline: an expandable tree of text nodes with tree lines, three pictures, plus/minus boxes and scroll bars.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Controls.h"
#include "vcl/ScrollBar.h"

namespace vcl {

class TCustomOutline;

class TOutlineNode {
 public:
  TOutlineNode(TCustomOutline& owner, TOutlineNode* parent, std::string text);

  const std::string& Text() const { return text_; }
  TOutlineNode* Parent() const { return parent_; }
  int Level() const { return level_; }
  const std::vector<std::unique_ptr<TOutlineNode>>& Children() const { return children_; }
  bool HasItems() const { return !children_.empty(); }
  bool Expanded() const { return expanded_; }
  // Until the children were asked for (on the first expansion) they are unknown.
  bool ChildrenKnown() const { return childrenKnown_; }
  void SetChildrenKnown(bool v) { childrenKnown_ = v; }
  // The texts from the root down, joined by single backslashes.
  std::string FullPath() const;
  // Adds a child at position index (the end for -1) and returns it.
  TOutlineNode* Insert(std::string text, int index = -1);
  TOutlineNode* FindChild(const std::string& text) const;
  bool IsAncestorOf(const TOutlineNode* node) const;
  TOutlineNode* NextSibling() const;

 private:
  friend class TCustomOutline;
  TCustomOutline& owner_;
  TOutlineNode* parent_;
  std::string text_;
  int level_ = 0;
  std::vector<std::unique_ptr<TOutlineNode>> children_;
  bool expanded_ = false;
  bool childrenKnown_ = false;
  mutable int textWidth_ = -1;
};

enum TOutlineOption { ooDrawTreeRoot, ooDrawFocusRect, ooStretchBitmaps };
using TOutlineOptions = TSet<TOutlineOption>;

class TCustomOutline : public TCustomControl {
 public:
  static constexpr int kIndent = 16;  // per level; a child's line hangs from its parent's picture
  static constexpr int kBox = 9;      // the plus/minus box

  explicit TCustomOutline(TComponent* AOwner);
  ~TCustomOutline() override;

  TOutlineNode* Root() const { return root_.get(); }
  // Removes every node and adds a single root.
  TOutlineNode* Clear(const std::string& rootText);
  TOutlineNode* Selected() const { return selected_; }
  // Selects from the program: scrolls it into view, raises nothing.
  void SetSelected(TOutlineNode* node);
  // Reads the children on the first expansion (ReadChildren), then shows them.
  void Expand(TOutlineNode* node);
  // Collapsing an ancestor of the selection moves the selection to it, as the user chose.
  void Collapse(TOutlineNode* node);
  void Toggle(TOutlineNode* node);

  // Rows in view order: the root and the children of every expanded node.
  const std::vector<TOutlineNode*>& VisibleRows() const;
  int RowOf(const TOutlineNode* node) const;
  int TopRow() const { return vbar_.Position(); }
  // Counts the rebuilds (Clear): nodes of an earlier count are gone.
  unsigned Generation() const { return generation_; }
  void SetTopRow(int row);
  int LeftPixel() const { return hbar_.Position(); }
  bool VScrollShown() const { return vbar_.Visible(); }
  bool HScrollShown() const { return hbar_.Visible(); }

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);
  TOutlineOptions Options() const { return options_; }
  void SetOptions(TOutlineOptions v);
  // Pictures before the text: open and closed folders for nodes with children, the leaf
  // for the others (children not read yet included). Bottom-left pixel transparent.
  TBitmap& PictureOpen() { return pictureOpen_; }
  TBitmap& PictureClosed() { return pictureClosed_; }
  TBitmap& PictureLeaf() { return pictureLeaf_; }
  void SetPictureLeaf(const TBitmap& v);

  // Where parts of a row lie, in unscrolled client coordinates, at 96 dpi; a dense
  // display multiplies them by PictureScale.
  static int LineX(int level) { return 8 + level * kIndent; }
  static int PictureX(int level) { return LineX(level) + kBox / 2 + 5; }
  int PictureScale() const { return scale_; }
  int ShownLineX(int level) const { return LineX(level) * scale_; }
  int ShownPictureX(int level) const { return PictureX(level) * scale_; }
  // A picture given to the tree, made as large as the display draws the tree's pictures.
  void FitPicture(TBitmap& picture) const;
  int TextX(const TOutlineNode& node) const;
  TRect TextRect(const TOutlineNode& node);

  TRect ClientRect() const override;
  TPoint ClientOffset() const override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
  void CancelMode() override;
  void ScaleBy(int M, int D) override;

 protected:
  // Fills in the children of a node on its first expansion; the default adds none.
  virtual void ReadChildren(TOutlineNode& node) {}
  // The user moved the selection (click, keys, a collapse around it).
  virtual void UserSelected(TOutlineNode* previous) {}
  // Moves the selection as the user does: raises UserSelected when it moved.
  void SelectByUser(TOutlineNode* node);
  void NodesChanged();
  std::unique_ptr<TAccessible> CreateAccessible() override;

  void Paint() override;
  void PaintNonClient(TCanvas& canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  // A typed letter moves to the next visible node whose text begins with it.
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void BoundsChanged() override;
  void FontChanged() override;

 private:
  friend class TOutlineNode;
  friend class TOutlineAccessible;
  int Border() const;
  void UpdateScrollBars();
  int TextWidth(const TOutlineNode& node);
  int PageRows() const;
  void ScrollInView(const TOutlineNode* node);
  void PaintRow(TCanvas& canvas, const TOutlineNode& node, int y);
  const TBitmap& PictureOf(const TOutlineNode& node) const;
  bool OnBox(const TOutlineNode& node, int x) const;

  std::unique_ptr<TOutlineNode> root_;
  unsigned generation_ = 0;
  TOutlineNode* selected_ = nullptr;
  mutable std::vector<TOutlineNode*> rows_;
  mutable bool rowsValid_ = false;
  int itemHeight_ = 18;
  int scale_ = 1;
  TOutlineOptions options_{ooDrawTreeRoot, ooDrawFocusRect};
  TBitmap pictureOpen_, pictureClosed_, pictureLeaf_;
  TBitmap measure_;  // a canvas to measure texts between paints
  TScrollBar vbar_{sbVertical}, hbar_{sbHorizontal};
  bool downOnRow_ = false;
  int updating_ = 0;
  TScrollBar* tracking_ = nullptr;
};

}  // namespace vcl
