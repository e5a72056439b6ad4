// TAccTracker: which events a change of the components gives, in which order, and only once.
#include "a11y/bridge/AccTracker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AccessibleFakes.h"

using a11y::TWindowEvent;
using vcl::TAccessible;
using vcl::TAccRole;

namespace {

// Each event as one line, nodes by name.
class TRecorder : public a11y::TAccSink {
 public:
  std::map<const TAccessible*, std::string> names;  // nodes the test may have destroyed
  std::vector<std::string> lines;

  // The map is searched by address before the node is asked anything, so a node marked dead can
  // still be printed: calling its Name() would add a test failure through FakeNode::Use. A node
  // without an entry gives its name as it is when the event arrives, so after a rename the line
  // shows the new one.
  std::string N(TAccessible* node) {
    auto it = names.find(node);
    return it != names.end() ? it->second : node ? node->Name() : "null";
  }
  void StateChanged(TAccessible* node, vcl::TAccState state, bool on) override {
    static const std::map<vcl::TAccState, std::string> kNames{
        {vcl::asEnabled, "enabled"}, {vcl::asFocused, "focused"}, {vcl::asSelected, "selected"},
        {vcl::asActive, "active"},   {vcl::asChecked, "checked"}, {vcl::asShowing, "showing"}};
    auto it = kNames.find(state);
    lines.push_back("state " + N(node) + " " + (it != kNames.end() ? it->second : "?") + (on ? " on" : " off"));
  }
  void NameChanged(TAccessible* node) override { lines.push_back("name " + N(node)); }
  void DescriptionChanged(TAccessible* node) override { lines.push_back("description " + N(node)); }
  void TextChanged(TAccessible* node, const std::string& before, const std::string& after) override {
    lines.push_back("text " + N(node) + " '" + before + "' -> '" + after + "'");
  }
  void ValueChanged(TAccessible* node) override { lines.push_back("value " + N(node)); }
  void ChildAdded(TAccessible* parent, int index, TAccessible* child) override {
    lines.push_back("add " + N(parent) + " " + std::to_string(index) + " " + N(child));
  }
  void ChildRemoved(TAccessible* parent, int index, TAccessible* child) override {
    lines.push_back("remove " + N(parent) + " " + std::to_string(index) + " " + N(child));
  }
  void SelectionChanged(TAccessible* node) override { lines.push_back("selection " + N(node)); }
  void ActiveDescendantChanged(TAccessible* container, TAccessible* child) override {
    lines.push_back("descendant " + N(container) + " " + N(child));
  }
  void FocusMoved(TAccessible* node) override { lines.push_back("focus " + N(node)); }
  void WindowEvent(TAccessible* window, TWindowEvent event) override {
    // Indexed by the enum's numeric value, so these strings must stay in the order in which
    // TWindowEvent declares its events.
    static const char* const kEvents[] = {"create", "destroy", "activate", "deactivate"};
    lines.push_back(std::string(kEvents[static_cast<int>(event)]) + " " + N(window));
  }
  // Empties the recorder as it reads it, so each expectation covers just the events since the
  // previous Take. Tests drop the first Sync's announcements by calling it and ignoring the
  // result.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

using Lines = std::vector<std::string>;

// The application with one active window holding a button and a list of two rows; the
// list has the keyboard, its first row is the selected one.
class TrackerTest : public ::testing::Test {
 protected:
  // The order of adoption fixes the indices in the expected lines: button is child 0 of the window
  // and list child 1, so a child adopted later by a test is told as "add win 2".
  TrackerTest() {
    root.Adopt(window);
    window.states.Include(vcl::asActive);
    window.Adopt(button);
    window.Adopt(list);
    list.states.Include(vcl::asManagesDescendants);
    list.hasSelection = true;
    list.selected = {0};
    list.Adopt(row0);
    list.Adopt(row1);
    // The focus is found by following these links down: window to list, list to row0. That is why
    // the tests expect row0, not the list, as the tracker's focus.
    window.focused = &list;
    list.focused = &row0;
  }

  FakeNode root{TAccRole::Application, "app"};
  FakeNode window{TAccRole::Frame, "win"};
  FakeNode button{TAccRole::PushButton, "button"};
  FakeNode list{TAccRole::List, "list"};
  FakeNode row0{TAccRole::ListItem, "row0"};
  FakeNode row1{TAccRole::ListItem, "row1"};
  TRecorder sink;
  // Built from root and sink, so it has to be declared after them. It is constructed before the
  // fixture's constructor body links the nodes, so it starts on a root with no children and a
  // test's first Sync meets the whole tree as new.
  a11y::TAccTracker tracker{root, sink};
};

TEST_F(TrackerTest, TheFirstSyncAnnouncesTheWindowsShownThenTheFocus) {
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"add app 0 win", "create win", "state win active on", "activate win", "focus row0",
                                "descendant list row0"}));
  EXPECT_EQ(tracker.Focus(), &row0);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{});
}

TEST_F(TrackerTest, EachChangeIsToldOnce) {
  tracker.Sync();
  sink.Take();
  FakeNode status{TAccRole::StatusBar, "c:\\"};
  status.hasText = true;
  status.text = "c:\\";
  window.Adopt(status);
  tracker.Track(&button);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{"add win 2 c:\\"});
  // Tracked while it still holds the old text, which the expected text event gives as its
  // "before": 'c:\' -> 'c:\a.bmp'.
  tracker.Track(&status);
  status.name = status.text = "c:\\a.bmp";
  button.states.Exclude(vcl::asEnabled);
  button.description = "Open file";
  tracker.Sync();
  Lines got = sink.Take();
  // Sorted because the order among these four lines is left open; what counts is that each change
  // gives exactly one line.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Lines{"description button", "name c:\\a.bmp", "state button enabled off",
                        "text c:\\a.bmp 'c:\\' -> 'c:\\a.bmp'"}));
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{});
}

TEST_F(TrackerTest, TheFocusMovesRowByRowInAListThatManagesItsRows) {
  tracker.Sync();
  sink.Take();
  list.focused = &row1;
  list.selected = {1};
  // The fixture lists row 0 in list.selected but does not set asSelected on row0 itself, so this
  // changes nothing and no "selected off" line is expected for it.
  row0.states.Exclude(vcl::asSelected);
  row1.states.Include(vcl::asSelected);
  // Comes after the selection was changed, and the lines below hold no "selection list". The move
  // back to row0, made with the list already tracked, does expect one.
  tracker.Track(&list);
  tracker.Sync();
  // The row that lost the focus, the one that has it and the list's news; the row not
  // known before has its selection told with it.
  EXPECT_EQ(sink.Take(), (Lines{"state row0 focused off", "focus row1", "descendant list row1"}));
  list.focused = &row0;
  list.selected = {0};
  row0.states.Include(vcl::asSelected);
  row1.states.Exclude(vcl::asSelected);
  tracker.Sync();
  Lines got = sink.Take();
  // The first three lines must come in this order: the old focus lets go, the new one is told,
  // then the list names its active row. The selection lines after them may come in any order, so
  // they are sorted before comparing.
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
            (Lines{"state row1 focused off", "focus row0", "descendant list row0"}));
  std::sort(got.begin() + 3, got.end());
  EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.end()),
            (Lines{"selection list", "state row0 selected on", "state row1 selected off"}));
}

TEST_F(TrackerTest, ANewlySelectedRowNotKnownYetIsToldAsSelected) {
  FakeNode row2{TAccRole::ListItem, "row2"};
  list.Adopt(row2);
  tracker.Track(&list);
  tracker.Sync();
  sink.Take();
  // The focus leaves the list in the same Sync, so both changes are told together: the focus lines
  // first, then the selection. No "descendant" line is expected, as the button is not a row of a
  // list.
  window.focused = &button;  // the selection moves while the list has no keyboard
  list.selected = {2};
  row2.states.Include(vcl::asSelected);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"state row0 focused off", "focus button", "selection list", "state row2 selected on"}));
  // The test did not call Track for row2; being told as selected is what made the tracker know it.
  // The silent Sync after this shows that its selected state was remembered too.
  EXPECT_TRUE(tracker.Tracked(&row2));
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{});
}

TEST_F(TrackerTest, TheWindowLosingTheKeyboardSaysSoBeforeTheOneTakingIt) {
  tracker.Sync();
  sink.Take();
  FakeNode box{TAccRole::Alert, "box"};
  FakeNode ok{TAccRole::PushButton, "OK"};
  box.Adopt(ok);
  box.focused = &ok;
  root.Adopt(box);
  window.states.Exclude(vcl::asActive);
  box.states.Include(vcl::asActive).Include(vcl::asModal);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"add app 1 box", "create box", "state win active off", "deactivate win",
                                "state box active on", "activate box", "state row0 focused off", "focus OK"}));
  // The box goes: destroyed (it was active) and the window takes the keyboard back.
  root.children.pop_back();
  // Both nodes are forgotten before they are marked dead, the order a real destruction needs. The
  // recorder gets the box's name because "remove" and "destroy" still print it, while OK needs
  // none: no line about its lost focus is expected.
  tracker.Forget(&box);
  tracker.Forget(&ok);
  sink.names[&box] = "box";
  box.dead = ok.dead = true;
  window.states.Include(vcl::asActive);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"remove app 1 box", "destroy box", "state win active on", "activate win", "focus row0",
                                "descendant list row0"}));
  box.dead = ok.dead = false;  // for the fakes' own destructors
}

TEST_F(TrackerTest, AHiddenWindowIsDestroyedAndAnnouncedAgainWhenShown) {
  tracker.Sync();
  sink.Take();
  // Taken out of the root but neither forgotten nor dead, so the window can still be asked. It
  // therefore gets "active off" and "deactivate" before "remove" and "destroy", unlike the box in
  // the test above, which goes without them.
  root.children.clear();
  window.states.Exclude(vcl::asActive);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"state win active off", "deactivate win", "remove app 0 win", "destroy win",
                                "state row0 focused off"}));
  EXPECT_EQ(tracker.Focus(), nullptr);
  // Nothing of the earlier showing may be left over: the expected lines are the same six as for
  // the very first Sync.
  root.Adopt(window);
  window.states.Include(vcl::asActive);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), (Lines{"add app 0 win", "create win", "state win active on", "activate win", "focus row0",
                                "descendant list row0"}));
}

TEST_F(TrackerTest, AGoneChildIsTakenBackWithoutBeingAskedAnything) {
  FakeNode panel{TAccRole::Panel, "panel"};
  FakeNode a{TAccRole::Label, "a"}, b{TAccRole::Label, "b"};
  window.Adopt(panel);
  panel.Adopt(a);
  panel.Adopt(b);
  tracker.Track(&panel);
  tracker.Track(&b);
  tracker.Sync();
  sink.Take();
  // The panel now has one child, yet the removal is expected at index 1, b's old place. That index
  // has to come from the children remembered at the last Sync, since b is dead and the panel no
  // longer lists it.
  panel.children = {&a};
  tracker.Forget(&b);
  sink.names[&b] = "b";
  b.dead = true;
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{"remove panel 1 b"});
  EXPECT_FALSE(tracker.Tracked(&b));
  b.dead = false;
}

TEST_F(TrackerTest, RowsOfAListThatManagesThemAreNotCountedInAndOut) {
  tracker.Track(&list);
  tracker.Sync();
  sink.Take();
  FakeNode row2{TAccRole::ListItem, "row2"};
  list.Adopt(row2);
  // Erases row1, so the list goes from row0, row1 to row0, row2. One row came and one went, but
  // the list carries asManagesDescendants and neither is told.
  list.children.erase(list.children.begin() + 1);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{});
  // A plain container tells each child that comes and goes.
  FakeNode extra{TAccRole::Label, "extra"};
  tracker.Track(&window);
  window.Adopt(extra);
  tracker.Sync();
  EXPECT_EQ(sink.Take(), Lines{"add win 2 extra"});
}

}  // namespace
