// The help view as assistive technology reads it: the topic's text, and a node for each link.
#include "help/HelpView.h"

namespace help {

namespace {

// Presents the help view to assistive technology as a read-only document whose children are its
// links. Links rebuilds the list from the current topic on each call, and Child makes nodes on
// demand and keeps them in links_. A node remembers its text, target and index; once the topic no
// longer has that link at that index, Current fails and the node reports no states, an empty
// rectangle and a refused action. Activating a node goes through the view's OnLink, as a click
// does.
struct TLinkRun {
  std::string text, target;
};

std::vector<TLinkRun> Links(const HelpTopic& topic) {
  std::vector<TLinkRun> links;
  for (const HelpParagraph& p : topic.paragraphs)
    for (const HelpRun& run : p.runs)
      if (!run.link.empty()) links.push_back({run.text, run.link});
  return links;
}

class THelpViewAccessible;

class TLinkAccessible : public vcl::TAccessible {
 public:
  TLinkAccessible(THelpViewAccessible& owner, int index, TLinkRun run)
      : owner_(owner), index_(index), run_(std::move(run)) {}
  vcl::TAccRole Role() const override { return vcl::TAccRole::Link; }
  std::string Name() const override { return run_.text; }
  vcl::TAccStates States() const override;
  vcl::TAccessible* Parent() const override;
  int IndexInParent() const override { return index_; }
  vcl::TRect ScreenRect() const override;
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "jump" : std::string(); }
  bool DoAction(int index) override;
  const TLinkRun& Run() const { return run_; }

 private:
  // A plain reference is enough, because the owner holds this node in links_ and so outlives it.
  THelpViewAccessible& owner_;
  int index_;
  TLinkRun run_;
};

class THelpViewAccessible : public vcl::TControlAccessible {
 public:
  explicit THelpViewAccessible(THelpView& view) : TControlAccessible(view) {}
  THelpView& View() const { return static_cast<THelpView&>(Control()); }

  vcl::TAccRole DefaultRole() const override { return vcl::TAccRole::DocumentText; }
  std::string DefaultName() const override { return View().Topic().title; }
  vcl::TAccStates States() const override {
    vcl::TAccStates s = TControlAccessible::States();
    s.Include(vcl::asMultiLine).Include(vcl::asReadOnly);
    return s;
  }
  bool HasText() const override { return true; }
  std::string Text() const override {
    const HelpTopic& topic = View().Topic();
    std::string text = topic.title;
    for (const HelpParagraph& p : topic.paragraphs) {
      // No newline comes first when the title is empty; title "T" with paragraphs "A" and "B"
      // reads "T", "A", "B" on three lines.
      if (!text.empty()) text += '\n';
      text += p.PlainText();
    }
    return text;
  }
  int ChildCount() const override { return static_cast<int>(Links(View().Topic()).size()); }
  vcl::TAccessible* Child(int index) const override {
    std::vector<TLinkRun> links = Links(View().Topic());
    if (index < 0 || index >= static_cast<int>(links.size())) return nullptr;
    // links_ owns the nodes. Shrinking it destroys those past the new end, and a changed link
    // replaces its node, so a pointer from an earlier call may not survive this one.
    links_.resize(links.size());
    auto& node = links_[static_cast<std::size_t>(index)];
    const TLinkRun& run = links[static_cast<std::size_t>(index)];
    // Another topic's link at the same place is another link.
    if (!node || node->Run().text != run.text || node->Run().target != run.target)
      node = std::make_unique<TLinkAccessible>(const_cast<THelpViewAccessible&>(*this), index, run);
    return node.get();
  }
  // Checks just the upper bound, as Child creates nodes with indexes from 0 up.
  bool Current(const TLinkAccessible& link, int index) const {
    std::vector<TLinkRun> links = Links(View().Topic());
    return index < static_cast<int>(links.size()) &&
           links[static_cast<std::size_t>(index)].target == link.Run().target &&
           links[static_cast<std::size_t>(index)].text == link.Run().text;
  }

 private:
  mutable std::vector<std::unique_ptr<TLinkAccessible>> links_;
};

vcl::TAccStates TLinkAccessible::States() const {
  if (!owner_.Current(*this, index_)) return {};
  vcl::TAccStates s{vcl::asEnabled, vcl::asVisible};
  // Visible but not showing means the link exists but is scrolled out of view or the view itself
  // is not on screen.
  if (!ScreenRect().IsEmpty()) s.Include(vcl::asShowing);
  return s;
}

vcl::TAccessible* TLinkAccessible::Parent() const { return &owner_; }

vcl::TRect TLinkAccessible::ScreenRect() const {
  THelpView& view = owner_.View();
  if (!view.IsShowing() || !owner_.Current(*this, index_)) return {};
  // The first piece the link was laid out in, where it is in view.
  for (const THelpView::TPiece& piece : view.Pieces()) {
    if (piece.link != run_.target) continue;
    // Content to client, then client to screen: a piece at 350 with scroll 300 is at 50 in the
    // view, and at 170 on a screen where the view starts at 120.
    vcl::TRect r = piece.box.Offset(0, -view.ScrollPos());
    if (r.bottom <= 0 || r.top >= view.ClientHeight()) return {};
    vcl::TPoint o = view.ClientToScreen({0, 0});
    return r.Offset(o.x, o.y);
  }
  return {};
}

bool TLinkAccessible::DoAction(int index) {
  // Without a handler the action is refused, so the caller learns that nothing happened.
  if (index != 0 || !owner_.Current(*this, index_) || !owner_.View().OnLink) return false;
  std::string target = run_.target;  // following it replaces this node
  owner_.View().OnLink(target);
  return true;
}

}  // namespace

std::unique_ptr<vcl::TAccessible> THelpView::CreateAccessible() { return std::make_unique<THelpViewAccessible>(*this); }

}  // namespace help
