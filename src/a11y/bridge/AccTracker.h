// TAccTracker: what assistive technology was last told of each node it knows, and the events that bring it up to date.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vcl/Accessible.h"

namespace a11y {

enum class TWindowEvent { Create, Destroy, Activate, Deactivate };

// Where the events go (the bridge, or a test's record). A node handed out here may be
// one that is already gone (ChildRemoved, WindowEvent Destroy): only its identity counts.
class TAccSink {
 public:
  virtual ~TAccSink() = default;
  virtual void StateChanged(vcl::TAccessible* node, vcl::TAccState state, bool on) = 0;
  virtual void NameChanged(vcl::TAccessible* node) = 0;
  virtual void DescriptionChanged(vcl::TAccessible* node) = 0;
  virtual void TextChanged(vcl::TAccessible* node, const std::string& before, const std::string& after) = 0;
  virtual void ValueChanged(vcl::TAccessible* node) = 0;
  virtual void ChildAdded(vcl::TAccessible* parent, int index, vcl::TAccessible* child) = 0;
  virtual void ChildRemoved(vcl::TAccessible* parent, int index, vcl::TAccessible* child) = 0;
  virtual void SelectionChanged(vcl::TAccessible* node) = 0;
  virtual void ActiveDescendantChanged(vcl::TAccessible* container, vcl::TAccessible* child) = 0;
  // The keyboard focus is on node now (its focused state has not been told yet).
  virtual void FocusMoved(vcl::TAccessible* node) = 0;
  virtual void WindowEvent(vcl::TAccessible* window, TWindowEvent event) = 0;
};

// Nothing is pushed by the components: each Sync asks every known node again and tells
// what differs, so a change that shows on the screen is told whatever code made it.
class TAccTracker {
 public:
  TAccTracker(vcl::TAccessible& root, TAccSink& sink);

  // Known from now on, as it is now.
  void Track(vcl::TAccessible* node);
  bool Tracked(vcl::TAccessible* node) const { return nodes_.contains(node); }
  // The node is gone: nothing more is asked of it.
  void Forget(vcl::TAccessible* node);
  void Sync();
  // Where the keyboard focus was when last told (null: nowhere).
  vcl::TAccessible* Focus() const { return focus_; }

 private:
  struct TSnapshot {
    std::string name, description, text;
    vcl::TAccStates states;
    double value = 0;
    std::vector<vcl::TAccessible*> children;
    std::vector<int> selected;
  };
  TSnapshot Take(vcl::TAccessible& node) const;
  void SyncWindows();
  void SyncNode(vcl::TAccessible* node);
  void SyncFocus();
  bool Alive(vcl::TAccessible* node) const { return node && !gone_.contains(node); }

  vcl::TAccessible& root_;
  TAccSink& sink_;
  std::unordered_map<vcl::TAccessible*, TSnapshot> nodes_;
  // Gone since the last Sync: still named in their parents' snapshots.
  std::unordered_set<vcl::TAccessible*> gone_;
  vcl::TAccessible* focus_ = nullptr;
};

}  // namespace a11y
