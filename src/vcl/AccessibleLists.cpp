// The nodes of controls that draw items: the file list's rows, the folder tree's rows, tabs and header sections.
#include <algorithm>
#include <map>

#include "vcl/Accessible.h"
#include "vcl/FileCtrl.h"
#include "vcl/Forms.h"
#include "vcl/Header.h"
#include "vcl/Outline.h"
#include "vcl/TabSet.h"

namespace vcl {

namespace {

// Gives rows, tabs and header sections nodes of their own, although no control stands behind them.
// An item node refers to its control's node and holds an index or a tree node; nearly everything
// else is asked of the control at the moment of the question. The owner makes item nodes on demand
// and keeps them, so the same item gives the same pointer. Header and tab nodes stand for a place,
// while file rows and tree rows can go stale, which the owner's Current detects. Changes go
// through the control's own methods, such as SelectByUser and SetTabIndex.
bool HasKeyboard(const TWinControl& control) {
  TForm* form = control.GetParentForm();
  return form && form->Active() && control.Focused();
}

// A rectangle of a control's client area on the screen.
TRect ClientOnScreen(const TControl& control, const TRect& r) {
  // Maps the origin once and shifts the rectangle by it: with the client area at (300, 200), {0,
  // 32, 120, 48} becomes {300, 232, 420, 248}.
  TPoint o = control.ClientToScreen({0, 0});
  return r.Offset(o.x, o.y);
}

// An item drawn by a control: its parent is the control's node, its place a fixed index
// or key.
class TItemAccessible : public TAccessible {
 public:
  // The reference stays valid because the owner's node holds its items in its own containers. When
  // the owner goes, its items are destroyed first, so the observer hears of them before it hears
  // of the owner.
  explicit TItemAccessible(TControlAccessible& owner) : owner_(owner) {}
  TAccessible* Parent() const override { return &owner_; }

 protected:
  TControlAccessible& owner_;
};

}  // namespace

// ---- THeader: sections whose widths the user sets ----

namespace {

class THeaderSectionAccessible : public TItemAccessible {
 public:
  THeaderSectionAccessible(TControlAccessible& owner, int index) : TItemAccessible(owner), index_(index) {}
  THeader& Header() const { return static_cast<THeader&>(owner_.Control()); }

  TAccRole Role() const override { return TAccRole::ColumnHeader; }
  std::string Name() const override {
    // The node outlives its section when the header loses some, hence the check before the caption
    // is read.
    return index_ < Header().SectionCount() ? Header().Caption(index_) : std::string();
  }
  TAccStates States() const override {
    TAccStates s{asVisible};
    if (Header().IsShowing()) s.Include(asShowing);
    if (Header().IsEnabledChain()) s.Include(asEnabled);
    return s;
  }
  int IndexInParent() const override { return index_; }
  TRect ScreenRect() const override {
    if (!Header().IsShowing()) return {};
    int left = 0;
    for (int i = 0; i < index_; ++i) left += Header().SectionWidth(i);
    // The last section reaches to the right edge whatever its stored width. With widths 100, 60
    // and 80 in a client width of 300, section 1 covers 100 to 160 and section 2 covers 160 to
    // 300.
    int right = index_ + 1 == Header().SectionCount() ? Header().ClientWidth() : left + Header().SectionWidth(index_);
    return ClientOnScreen(Header(), {left, 0, right, Header().ClientHeight()});
  }
  bool HasValue() const override { return true; }
  TValue Value() const override {
    // The current value is the stored width, so for the last section it can differ from the width
    // of ScreenRect. The max keeps the upper limit from falling below the lower one in a very
    // narrow header.
    return {static_cast<double>(Header().SectionWidth(index_)), static_cast<double>(THeader::kMinWidth),
            static_cast<double>(std::max(Header().ClientWidth(), THeader::kMinWidth)), 1};
  }
  bool SetValue(double value) override {
    if (!Header().AllowResize() || index_ >= Header().SectionCount()) return false;
    // Rounds to the nearest pixel, as the cast cuts off the fraction: 79.6 becomes 80 and 79.4
    // becomes 79.
    Header().SizeSection(index_, static_cast<int>(value + 0.5));
    return true;
  }

 private:
  int index_;
};

class THeaderAccessible : public TControlAccessible {
 public:
  explicit THeaderAccessible(THeader& header) : TControlAccessible(header) {}
  int ChildCount() const override { return static_cast<THeader&>(Control()).SectionCount(); }
  TAccessible* Child(int index) const override {
    if (index < 0 || index >= ChildCount()) return nullptr;
    // The list grows but does not shrink: if five sections become three, the nodes of the last two
    // stay and are merely out of reach through the range check. Growing moves the smart pointers,
    // not the nodes, so pointers handed out earlier stay good.
    if (sections_.size() < static_cast<std::size_t>(ChildCount()))
      sections_.resize(static_cast<std::size_t>(ChildCount()));
    auto& node = sections_[static_cast<std::size_t>(index)];
    // Child is const because it is a question, yet it fills a cache, and the item needs an owner
    // it may change. The cast is sound because the owner was not created const.
    if (!node) node = std::make_unique<THeaderSectionAccessible>(const_cast<THeaderAccessible&>(*this), index);
    return node.get();
  }

 private:
  mutable std::vector<std::unique_ptr<THeaderSectionAccessible>> sections_;
};

}  // namespace

std::unique_ptr<TAccessible> THeader::CreateAccessible() { return std::make_unique<THeaderAccessible>(*this); }

// ---- TTabSet: page tabs ----

namespace {

class TTabAccessible : public TItemAccessible {
 public:
  TTabAccessible(TControlAccessible& owner, int index) : TItemAccessible(owner), index_(index) {}
  TTabSet& Tabs() const { return static_cast<TTabSet&>(owner_.Control()); }

  TAccRole Role() const override { return TAccRole::PageTab; }
  std::string Name() const override { return index_ < Tabs().TabCount() ? Tabs().TabCaption(index_) : std::string(); }
  TAccStates States() const override {
    TAccStates s{asVisible, asSelectable};
    if (Tabs().IsEnabledChain()) s.Include(asEnabled);
    if (Tabs().TabIndex() == index_) s.Include(asSelected);
    // A tab scrolled out of view has an empty rectangle, so it remains visible and selectable but
    // is not showing.
    if (!ScreenRect().IsEmpty()) s.Include(asShowing);
    return s;
  }
  int IndexInParent() const override { return index_; }
  TRect ScreenRect() const override {
    if (!Tabs().IsShowing()) return {};
    // Places are matched by the index they carry, not by their position in the list, because the
    // first tab in view need not be tab 0.
    for (const TTabSet::TTabPlace& place : Tabs().VisibleTabs())
      if (place.index == index_) return ClientOnScreen(Tabs(), place.rect);
    return {};
  }
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "switch" : std::string(); }
  bool DoAction(int index) override {
    if (index != 0) return false;
    // Two indexes meet here: the argument numbers the action, while index_ is the tab to switch
    // to.
    Tabs().SetTabIndex(index_);
    return true;
  }

 private:
  int index_;
};

class TTabSetAccessible : public TControlAccessible {
 public:
  explicit TTabSetAccessible(TTabSet& tabs) : TControlAccessible(tabs) {}
  TTabSet& Tabs() const { return static_cast<TTabSet&>(Control()); }
  TAccRole DefaultRole() const override { return TAccRole::PageTabList; }
  int ChildCount() const override { return Tabs().TabCount(); }
  TAccessible* Child(int index) const override {
    if (index < 0 || index >= ChildCount()) return nullptr;
    if (tabs_.size() < static_cast<std::size_t>(ChildCount())) tabs_.resize(static_cast<std::size_t>(ChildCount()));
    auto& node = tabs_[static_cast<std::size_t>(index)];
    if (!node) node = std::make_unique<TTabAccessible>(const_cast<TTabSetAccessible&>(*this), index);
    return node.get();
  }
  bool HasSelection() const override { return true; }
  std::vector<int> SelectedChildren() const override {
    // A negative index means that no tab is chosen, which must give an empty list and not a list
    // holding -1.
    if (Tabs().TabIndex() < 0) return {};
    return {Tabs().TabIndex()};
  }
  bool SelectChild(int index) override {
    if (index < 0 || index >= ChildCount()) return false;
    Tabs().SetTabIndex(index);
    return true;
  }

 private:
  mutable std::vector<std::unique_ptr<TTabAccessible>> tabs_;
};

}  // namespace

std::unique_ptr<TAccessible> TTabSet::CreateAccessible() { return std::make_unique<TTabSetAccessible>(*this); }

// ---- TFileListBox: one row per file ----

class TFileListAccessible : public TControlAccessible {
 public:
  // A row is known by its place and its file name together. The name is a copy, so it can still be
  // compared after the list has been read again.
  class TRow : public TItemAccessible {
   public:
    TRow(TFileListAccessible& owner, int index, std::string name)
        : TItemAccessible(owner), index_(index), name_(std::move(name)) {}
    TFileListBox& List() const { return static_cast<TFileListBox&>(owner_.Control()); }
    TFileListAccessible& Owner() const { return static_cast<TFileListAccessible&>(owner_); }

    TAccRole Role() const override { return TAccRole::ListItem; }
    std::string Name() const override { return name_; }
    TAccStates States() const override {
      // A stale row has no states at all, not even visible, so it cannot pass for the file that
      // has taken its place.
      if (!Owner().Current(*this)) return {};
      TAccStates s{asVisible, asSelectable};
      if (List().IsEnabledChain()) s.Include(asEnabled);
      if (List().ItemIndex() == index_) {
        s.Include(asSelected);
        if (HasKeyboard(List())) s.Include(asFocused);
      }
      if (!ScreenRect().IsEmpty()) s.Include(asShowing);
      return s;
    }
    int IndexInParent() const override { return Owner().Current(*this) ? index_ : -1; }
    TRect ScreenRect() const override {
      TFileListBox& list = List();
      if (!list.IsShowing() || !Owner().Current(*this)) return {};
      int row = index_ - list.TopIndex();
      int h = list.ItemHeight();
      // A row cut off at the bottom has no place on the screen. With a client height of 100 and
      // rows of 16, rows 0 to 5 end at 96 and count; row 6 would end at 112 and does not.
      if (row < 0 || (row + 1) * h > list.ClientHeight()) return {};
      return ClientOnScreen(list, {0, row * h, list.ClientWidth(), (row + 1) * h});
    }
    // For a row, taking the focus means being selected, so this succeeds just when the owner
    // accepts the index.
    bool GrabFocus() override { return Owner().SelectChild(index_); }
    int Index() const { return index_; }

   private:
    int index_;
    std::string name_;
  };

  explicit TFileListAccessible(TFileListBox& list) : TControlAccessible(list) {}
  TFileListBox& List() const { return static_cast<TFileListBox&>(Control()); }

  TAccRole DefaultRole() const override { return TAccRole::List; }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    // Tells the screen reader that rows come and go under the list's control, so it should follow
    // the focused row and not hold on to all of them.
    s.Include(asManagesDescendants);
    return s;
  }
  // A list not created yet is read by its first paint; asking for it here would read it
  // (and raise its change event) from outside the program's own order.
  int ChildCount() const override { return List().HandleAllocated() ? List().Count() : 0; }
  TAccessible* Child(int index) const override {
    if (index < 0 || index >= ChildCount()) return nullptr;
    const std::string& name = List().Items()[static_cast<std::size_t>(index)];
    // Cuts off the rows past the end as well as making room. Destroying them reports them to the
    // observer, and pointers to them from earlier calls are dead from here on.
    rows_.resize(List().Items().size());
    auto& row = rows_[static_cast<std::size_t>(index)];
    // A row of another name is another file: a re-read folder keeps only what stayed.
    if (!row || row->Name() != name) row = std::make_unique<TRow>(const_cast<TFileListAccessible&>(*this), index, name);
    return row.get();
  }
  // Both index and name must match. Take a, b, c and remove b: the old row 1 now finds c and is
  // stale, and the old row 2 lies past the end and is stale too, although c still exists. Child(1)
  // then makes a new node for c.
  bool Current(const TRow& row) const {
    if (!List().HandleAllocated()) return false;
    const auto& items = List().Items();
    return row.Index() < static_cast<int>(items.size()) && items[static_cast<std::size_t>(row.Index())] == row.Name();
  }
  bool HasSelection() const override { return true; }
  std::vector<int> SelectedChildren() const override {
    // The handle is tested first, so a list not yet created is not asked for its selection, for
    // the same reason as in ChildCount.
    if (!List().HandleAllocated() || List().ItemIndex() < 0) return {};
    return {List().ItemIndex()};
  }
  bool SelectChild(int index) override {
    if (index < 0 || index >= ChildCount()) return false;
    List().SelectByUser(index);
    return true;
  }
  TAccessible* FocusedChild() const override {
    if (!List().HandleAllocated() || List().ItemIndex() < 0) return nullptr;
    // Goes through Child, so the selected row is created, or replaced if its name has changed,
    // before it is handed out.
    return Child(List().ItemIndex());
  }

 private:
  mutable std::vector<std::unique_ptr<TRow>> rows_;
};

std::unique_ptr<TAccessible> TFileListBox::CreateAccessible() { return std::make_unique<TFileListAccessible>(*this); }

// ---- TCustomOutline: the rows in view order, each with its level ----

class TOutlineAccessible : public TControlAccessible {
 public:
  // Holds a reference to a node that belongs to the outline, not to this row. A rebuild of the
  // tree ends that node, so Current tells whether the reference may still be followed.
  class TRow : public TItemAccessible {
   public:
    TRow(TOutlineAccessible& owner, const TOutlineNode& node) : TItemAccessible(owner), node_(node) {}
    TCustomOutline& Outline() const { return static_cast<TCustomOutline&>(owner_.Control()); }
    TOutlineAccessible& Owner() const { return static_cast<TOutlineAccessible&>(owner_); }

    TAccRole Role() const override { return TAccRole::TreeItem; }
    std::string Name() const override { return Owner().Current() ? node_.Text() : std::string(); }
    TAccStates States() const override {
      if (!Owner().Current()) return {};
      TAccStates s{asVisible, asSelectable};
      if (Outline().IsEnabledChain()) s.Include(asEnabled);
      if (Outline().Selected() == &node_) {
        s.Include(asSelected);
        if (HasKeyboard(Outline())) s.Include(asFocused);
      }
      // A folder whose children have not been read counts as expandable and collapsed, so the user
      // can try to open it. Once it is known to be empty it gets neither state.
      if (node_.HasItems() || !node_.ChildrenKnown()) {
        s.Include(asExpandable);
        s.Include(node_.Expanded() && node_.HasItems() ? asExpanded : asCollapsed);
      }
      if (!ScreenRect().IsEmpty()) s.Include(asShowing);
      return s;
    }
    // Gives a negative number for a stale row and for one the outline has no view row for.
    int IndexInParent() const override { return Owner().Current() ? Outline().RowOf(&node_) : -1; }
    TRect ScreenRect() const override {
      TCustomOutline& tree = Outline();
      if (!tree.IsShowing() || !Owner().Current()) return {};
      int row = tree.RowOf(&node_) - tree.TopRow();
      int h = tree.ItemHeight();
      // Works on the row's distance from the top one: with top row 4 and a height of 18, row 6
      // covers 36 to 54. As in the file list, a row that does not fit whole has no rectangle.
      if (tree.RowOf(&node_) < 0 || row < 0 || (row + 1) * h > tree.ClientHeight()) return {};
      return ClientOnScreen(tree, {0, row * h, tree.ClientWidth(), (row + 1) * h});
    }
    TAccessible* NodeParent() const override {
      // To Parent and Child the tree is flat, with all rows directly under the outline; the real
      // nesting is told here and by the level. Row clears the cache when the tree has been
      // rebuilt, which would destroy this very row, so Current must be tested before Row is
      // called.
      return Owner().Current() && node_.Parent() ? Owner().Row(*node_.Parent()) : nullptr;
    }
    std::vector<std::pair<std::string, std::string>> Attributes() const override {
      // Levels are told from 1, so a node at level 0 reads "1".
      return {{"level", std::to_string(node_.Level() + 1)}};
    }
    int ActionCount() const override { return 2; }
    std::string ActionName(int index) const override {
      return index == 0 ? "activate" : index == 1 ? "expand or contract" : std::string();
    }
    bool DoAction(int index) override {
      // Comes before node_ is passed on, since after a rebuild it would point to a node that is
      // gone. A failed test changes nothing and returns false.
      if (!Owner().Current()) return false;
      auto& node = const_cast<TOutlineNode&>(node_);
      if (index == 0) Outline().SelectByUser(&node);
      else if (index == 1) Outline().Toggle(&node);
      else return false;
      return true;
    }
    bool GrabFocus() override { return DoAction(0); }

   private:
    const TOutlineNode& node_;
  };

  explicit TOutlineAccessible(TCustomOutline& outline) : TControlAccessible(outline) {}
  TCustomOutline& Outline() const { return static_cast<TCustomOutline&>(Control()); }

  TAccRole DefaultRole() const override { return TAccRole::Tree; }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    s.Include(asManagesDescendants);
    return s;
  }
  // Counts the rows in view order, so opening or closing a branch changes the count and the
  // indexes of the rows below it.
  int ChildCount() const override { return static_cast<int>(Outline().VisibleRows().size()); }
  TAccessible* Child(int index) const override {
    const auto& rows = Outline().VisibleRows();
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return Row(*rows[static_cast<std::size_t>(index)]);
  }
  bool HasSelection() const override { return true; }
  std::vector<int> SelectedChildren() const override {
    // A selected node without a row in the view gives -1, which is reported as no selection.
    int row = Outline().Selected() ? Outline().RowOf(Outline().Selected()) : -1;
    if (row < 0) return {};
    return {row};
  }
  bool SelectChild(int index) override {
    const auto& rows = Outline().VisibleRows();
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    Outline().SelectByUser(rows[static_cast<std::size_t>(index)]);
    return true;
  }
  TAccessible* FocusedChild() const override { return Outline().Selected() ? Row(*Outline().Selected()) : nullptr; }

  // Rows are kept by node; a rebuilt tree has new nodes, so every row goes.
  bool Current() const { return generation_ == Outline().Generation(); }
  TRow* Row(const TOutlineNode& node) const {
    if (!Current()) {
      // Must happen before the lookup below: a new node may be allocated at the address of an old
      // one, and the map would then hand out the old row for it.
      rows_.clear();
      generation_ = Outline().Generation();
    }
    // The lookup inserts an empty slot when the node is new, and the next line fills it.
    auto& row = rows_[&node];
    if (!row) row = std::make_unique<TRow>(const_cast<TOutlineAccessible&>(*this), node);
    return row.get();
  }

 private:
  mutable std::map<const TOutlineNode*, std::unique_ptr<TRow>> rows_;
  // The starting value need not match the outline's. If that already stands at 3, the first Row
  // clears an empty map and takes over 3.
  mutable unsigned generation_ = 0;
};

std::unique_ptr<TAccessible> TCustomOutline::CreateAccessible() { return std::make_unique<TOutlineAccessible>(*this); }

}  // namespace vcl
