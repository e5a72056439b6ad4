// The ATK object of a node: a GObject whose interfaces are those the node offers, answering from the node.
#pragma once

#include <functional>
#include <vector>

// Ours before GLib's: its TRUE and FALSE are macros, the Windows layer's are constants.
#include "vcl/Accessible.h"

#include <atk/atk.h>

namespace a11y {

// A new object for a live node, holding one reference for the caller.
AtkObject* NewAtkNode(vcl::TAccessible* node);
// The node behind an object of ours; null once the node is gone or for another object.
vcl::TAccessible* AtkNodeTarget(AtkObject* object);
// The node went: the object answers as defunct from now on.
void DetachAtkNode(AtkObject* object);

AtkRole AtkRoleOf(vcl::TAccRole role);
// The ATK states one of ours stands for (enabled is also sensitive).
std::vector<AtkStateType> AtkStatesOf(vcl::TAccState state);

// Given by the bridge: the object of a node (made when first asked for; null for null),
// and work that changes the components, run from the message loop once ATK's call is
// over, so that a handler it runs may open a modal window and keep answering.
AtkObject* AtkObjectOf(vcl::TAccessible* node);
void DeferAction(AtkObject* object, std::function<void(vcl::TAccessible&)> action);

// Implemented in AtkText.cpp.
void InitAtkText(AtkTextIface* iface);

}  // namespace a11y
