// THeader: a strip of captioned sections whose dividers the user drags to set their widths.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

using TSectionEvent = std::function<void(TObject* Sender, int ASection, int AWidth)>;

class THeader : public TCustomControl {
 public:
  static constexpr int kGrip = 3;      // pixels either side of a divider that grab it
  static constexpr int kMinWidth = 8;  // no section is dragged narrower than this
  // Nor is the last, which a window's filling region follows, narrowed below room for a
  // pane's frame, its vertical scroll bar and a horizontal one with both arrows.
  static constexpr int kMinLastWidth = 48;

  explicit THeader(TComponent* AOwner);

  int SectionCount() const { return static_cast<int>(sections_.size()); }
  // Captions in order; each new section takes a width of 64 until told otherwise.
  void SetSections(const std::vector<std::string>& captions);
  std::string Caption(int index) const;
  // Widths as stored. The last section is drawn to the right end whatever its width.
  int SectionWidth(int index) const;
  // Stores and repaints; raises nothing.
  void SetSectionWidth(int index, int width);
  void SetSectionWidths(const std::vector<int>& widths);
  // As a drag of the section's right divider ends: stores the width (no less than
  // kMinWidth), repaints and raises OnSized.
  void SizeSection(int index, int width);

  bool AllowResize() const { return allowResize_; }
  void SetAllowResize(bool v) { allowResize_ = v; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  // The divider being dragged (-1 when none).
  int Dragging() const { return dragging_; }

  TRect ClientRect() const override;
  TPoint ClientOffset() const override;
  void CancelMode() override;

  TSectionEvent OnSizing;  // while dragging, each move
  TSectionEvent OnSized;   // once, when the button is released

 protected:
  void Paint() override;
  void PaintNonClient(TCanvas& canvas) override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  struct Section {
    std::string caption;
    int width = 64;
  };
  int SectionLeft(int index) const;
  // The draggable divider at x: the right edge of any section but the last.
  int DividerAt(int x) const;
  // The widest a section may be dragged.
  int DragLimit(int section) const;

  std::vector<Section> sections_;
  bool allowResize_ = true;
  TFormBorderStyle borderStyle_ = bsSingle;
  int dragging_ = -1;
  int grabOffset_ = 0;
  int widthBeforeDrag_ = 0;
};

}  // namespace vcl
