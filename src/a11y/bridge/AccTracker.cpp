// TAccTracker: snapshots of the known nodes and the events that tell how they changed.
#include "a11y/bridge/AccTracker.h"

#include <algorithm>

namespace a11y {

using vcl::TAccessible;
using vcl::TAccState;
using vcl::TAccStates;

namespace {

constexpr int kLastState = vcl::asHasPopup;
// Deeper than any window's chain of focused children; stops a chain that loops.
constexpr int kMaxFocusDepth = 32;

bool Contains(const std::vector<TAccessible*>& v, TAccessible* node) {
  return std::find(v.begin(), v.end(), node) != v.end();
}

}  // namespace

TAccTracker::TAccTracker(TAccessible& root, TAccSink& sink) : root_(root), sink_(sink) {
  // Known with no windows yet, so the first Sync announces those already shown.
  nodes_[&root_] = TSnapshot{};
}

TAccTracker::TSnapshot TAccTracker::Take(TAccessible& node) const {
  TSnapshot s;
  s.name = node.Name();
  s.description = node.Description();
  // The focus is told as it moves, window activation as windows come and go.
  s.states = node.States().Exclude(vcl::asFocused);
  if (node.HasText()) s.text = node.Text();
  if (node.HasValue()) s.value = node.Value().current;
  // The rows of a list or a tree are many: what the focus and the selection do is told,
  // not every row that comes or goes.
  if (!s.states.Contains(vcl::asManagesDescendants)) {
    for (int i = 0, n = node.ChildCount(); i < n; ++i)
      if (TAccessible* child = node.Child(i)) s.children.push_back(child);
  }
  if (node.HasSelection()) s.selected = node.SelectedChildren();
  return s;
}

void TAccTracker::Track(TAccessible* node) {
  if (!node || nodes_.contains(node)) return;
  gone_.erase(node);
  nodes_[node] = Take(*node);
}

void TAccTracker::Forget(TAccessible* node) {
  if (node == &root_) return;
  nodes_.erase(node);
  gone_.insert(node);
  if (focus_ == node) focus_ = nullptr;
}

void TAccTracker::Sync() {
  SyncWindows();
  SyncFocus();
  std::vector<TAccessible*> known;
  known.reserve(nodes_.size());
  for (const auto& [node, snapshot] : nodes_)
    if (node != &root_) known.push_back(node);
  for (TAccessible* node : known)
    if (Alive(node) && Tracked(node)) SyncNode(node);
  gone_.clear();
}

void TAccTracker::SyncWindows() {
  TSnapshot& rootSnap = nodes_[&root_];
  std::vector<TAccessible*> before = rootSnap.children;
  std::vector<TAccessible*> now;
  for (int i = 0, n = root_.ChildCount(); i < n; ++i)
    if (TAccessible* w = root_.Child(i)) now.push_back(w);
  rootSnap.children = now;
  rootSnap.name = root_.Name();

  for (std::size_t i = 0; i < before.size(); ++i) {
    TAccessible* w = before[i];
    if (Contains(now, w)) continue;
    auto it = nodes_.find(w);
    if (it != nodes_.end() && it->second.states.Contains(vcl::asActive)) {
      it->second.states.Exclude(vcl::asActive);
      sink_.StateChanged(w, vcl::asActive, false);
      sink_.WindowEvent(w, TWindowEvent::Deactivate);
    }
    sink_.ChildRemoved(&root_, static_cast<int>(i), w);
    sink_.WindowEvent(w, TWindowEvent::Destroy);
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    TAccessible* w = now[i];
    if (Contains(before, w)) continue;
    Track(w);
    // Shown again or for the first time: its activation is news.
    nodes_[w].states.Exclude(vcl::asActive);
    sink_.ChildAdded(&root_, static_cast<int>(i), w);
    sink_.WindowEvent(w, TWindowEvent::Create);
  }
  // The window that loses the keyboard says so before the one that takes it.
  for (bool activating : {false, true}) {
    for (TAccessible* w : now) {
      TSnapshot& snap = nodes_[w];
      bool active = w->States().Contains(vcl::asActive);
      if (active != activating || snap.states.Contains(vcl::asActive) == active) continue;
      if (active) snap.states.Include(vcl::asActive);
      else snap.states.Exclude(vcl::asActive);
      sink_.StateChanged(w, vcl::asActive, active);
      sink_.WindowEvent(w, active ? TWindowEvent::Activate : TWindowEvent::Deactivate);
    }
  }
}

void TAccTracker::SyncFocus() {
  TAccessible* focus = nullptr;
  for (TAccessible* w : nodes_[&root_].children) {
    if (!w->States().Contains(vcl::asActive)) continue;
    focus = w;
    for (int depth = 0; depth < kMaxFocusDepth; ++depth) {
      TAccessible* next = focus->FocusedChild();
      if (!next) break;
      focus = next;
    }
    break;
  }
  if (focus == focus_) return;
  if (Alive(focus_)) sink_.StateChanged(focus_, vcl::asFocused, false);
  focus_ = focus;
  if (!focus) return;
  Track(focus);
  sink_.FocusMoved(focus);
  TAccessible* container = focus->Parent();
  if (container && container->States().Contains(vcl::asManagesDescendants))
    sink_.ActiveDescendantChanged(container, focus);
}

void TAccTracker::SyncNode(TAccessible* node) {
  TSnapshot now = Take(*node);
  auto found = nodes_.find(node);
  if (found == nodes_.end()) return;  // went while it was asked
  // Telling may ask nodes again, which can make or drop others: nothing of the map is
  // held across a call to the sink.
  TSnapshot was = std::move(found->second);
  if (node->Parent() == &root_) {
    // A window's activation is told by SyncWindows.
    if (was.states.Contains(vcl::asActive)) now.states.Include(vcl::asActive);
    else now.states.Exclude(vcl::asActive);
  }
  found->second = now;

  if (now.name != was.name) sink_.NameChanged(node);
  if (now.description != was.description) sink_.DescriptionChanged(node);
  if (now.text != was.text) sink_.TextChanged(node, was.text, now.text);
  if (now.value != was.value) sink_.ValueChanged(node);
  for (int s = 0; s <= kLastState; ++s) {
    auto state = static_cast<TAccState>(s);
    if (now.states.Contains(state) != was.states.Contains(state))
      sink_.StateChanged(node, state, now.states.Contains(state));
  }
  for (std::size_t i = 0; i < was.children.size(); ++i)
    if (!Contains(now.children, was.children[i])) sink_.ChildRemoved(node, static_cast<int>(i), was.children[i]);
  for (std::size_t i = 0; i < now.children.size(); ++i)
    if (!Contains(was.children, now.children[i]) && Alive(now.children[i]))
      sink_.ChildAdded(node, static_cast<int>(i), now.children[i]);
  if (now.selected == was.selected) return;
  sink_.SelectionChanged(node);
  // A row not known yet has its selection told here; a known one by its own sync.
  for (int index : now.selected) {
    if (std::find(was.selected.begin(), was.selected.end(), index) != was.selected.end()) continue;
    if (!Alive(node) || !Tracked(node)) return;
    TAccessible* child = node->Child(index);
    if (!child || Tracked(child)) continue;
    Track(child);
    sink_.StateChanged(child, vcl::asSelected, true);
  }
}

}  // namespace a11y
