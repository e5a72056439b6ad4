// Hand-made nodes for the bridge's tests: every answer is a field the test sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Accessible.h"

class FakeNode : public vcl::TAccessible {
 public:
  FakeNode(vcl::TAccRole role, std::string name) : role(role), name(std::move(name)) {}
  // Adds a child and returns it; the parent owns nothing, the test does.
  FakeNode& Adopt(FakeNode& child) {
    child.parent = this;
    children.push_back(&child);
    return child;
  }

  vcl::TAccRole Role() const override { return Use(), role; }
  std::string Name() const override { return Use(), name; }
  std::string Description() const override { return Use(), description; }
  vcl::TAccStates States() const override { return Use(), states; }
  vcl::TAccessible* Parent() const override { return Use(), parent; }
  int ChildCount() const override { return Use(), static_cast<int>(children.size()); }
  vcl::TAccessible* Child(int index) const override {
    Use();
    return index >= 0 && index < ChildCount() ? children[static_cast<std::size_t>(index)] : nullptr;
  }
  bool HasText() const override { return Use(), hasText; }
  std::string Text() const override { return Use(), text; }
  bool HasSelection() const override { return Use(), hasSelection; }
  std::vector<int> SelectedChildren() const override { return Use(), selected; }
  vcl::TAccessible* FocusedChild() const override { return Use(), focused; }
  int ActionCount() const override { return Use(), static_cast<int>(actions.size()); }
  std::string ActionName(int index) const override { return Use(), actions.at(static_cast<std::size_t>(index)); }

  vcl::TAccRole role;
  std::string name, description, text;
  vcl::TAccStates states{vcl::asEnabled, vcl::asVisible, vcl::asShowing};
  FakeNode* parent = nullptr;
  std::vector<FakeNode*> children;
  bool hasText = false, hasSelection = false;
  std::vector<int> selected;
  vcl::TAccessible* focused = nullptr;
  std::vector<std::string> actions;
  // Set when the test has "destroyed" the node: any question after that is a fault.
  bool dead = false;

 private:
  void Use() const {
    if (dead) ADD_FAILURE() << "a gone node was asked: " << name;
  }
};
