// The ATK object of a node: its type for each set of interfaces, and the object, component, action,
// selection, value, image and window interfaces.
#include "a11y/bridge/AtkNode.h"

#include <cstdio>
#include <map>
#include <string>

namespace a11y {

namespace {

// Strings handed to ATK stay valid until the same question is asked again.
struct TStrings {
  // One slot for each question, so asking for the description leaves the name's pointer valid. The
  // action slots are shared by all indexes: asking for action 1 replaces the text returned for
  // action 0.
  std::string name, description, actionName, actionKeys, imageDescription;
};

// GObject casts between this struct and AtkObject, so parent has to stay the first field. The node
// is borrowed and becomes null once detached. The strings sit behind an owned pointer because
// GObject allocates the instance as raw memory and runs no C++ constructors on it.
struct LumoraAtkNode {
  AtkObject parent;
  vcl::TAccessible* node;
  TStrings* strings;
};

struct LumoraAtkNodeClass {
  AtkObjectClass parent;
};

// The class above BaseType's, set in ClassInit and needed by Finalize to chain up. The subtypes
// register no class init of their own, so it is not overwritten with BaseType's class.
gpointer nodeParentClass = nullptr;

// Null after DetachAtkNode, while a client may still hold the object, so callers test the result
// before using it. The cast is unchecked: only objects of BaseType or its subtypes may come here.
vcl::TAccessible* Target(gpointer object) { return reinterpret_cast<LumoraAtkNode*>(object)->node; }
TStrings& Strings(gpointer object) { return *reinterpret_cast<LumoraAtkNode*>(object)->strings; }

// Valid UTF-8 for ATK: a name from a file or a resource may hold stray bytes.
const char* Keep(std::string& slot, std::string value) {
  // For example, the bytes "caf" followed by a lone 0xE9 fail the check, and the stray byte
  // becomes the replacement character U+FFFD.
  if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr)) {
    gchar* fixed = g_utf8_make_valid(value.data(), static_cast<gssize>(value.size()));
    value = fixed;
    g_free(fixed);
  }
  // This ends the life of the pointer returned for the slot's previous text.
  slot = std::move(value);
  return slot.c_str();
}

// ---- AtkObject ----

const gchar* GetName(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  return node ? Keep(Strings(object).name, node->Name()) : "";
}

const gchar* GetDescription(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  return node ? Keep(Strings(object).description, node->Description()) : "";
}

AtkObject* GetParent(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  // ATK's get_parent lends its result, so no reference is added here, unlike in RefChild.
  return node ? AtkObjectOf(node->Parent()) : nullptr;
}

gint GetNChildren(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  return node ? node->ChildCount() : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
  vcl::TAccessible* node = Target(object);
  AtkObject* child = node ? AtkObjectOf(node->Child(index)) : nullptr;
  // The caller of ref_child owns what it gets and will unref it; without the extra reference that
  // unref would take one that belongs to someone else.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  return node ? node->IndexInParent() : -1;
}

AtkRole GetRole(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  return node ? AtkRoleOf(node->Role()) : ATK_ROLE_INVALID;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  vcl::TAccessible* node = Target(object);
  if (!node) {
    // A detached object answers with this state alone, which tells a client to drop it.
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  vcl::TAccStates states = node->States();
  // The bound has to be the last value of TAccState; a state added after asHasPopup would not be
  // reported until the bound moves. One state can add several ATK states: asEnabled gives both
  // ENABLED and SENSITIVE.
  for (int s = 0; s <= vcl::asHasPopup; ++s)
    if (states.Contains(static_cast<vcl::TAccState>(s)))
      for (AtkStateType t : AtkStatesOf(static_cast<vcl::TAccState>(s))) atk_state_set_add_state(set, t);
  return set;
}

AtkAttributeSet* GetAttributes(AtkObject* object) {
  vcl::TAccessible* node = Target(object);
  AtkAttributeSet* set = nullptr;
  if (!node) return set;
  for (const auto& [name, value] : node->Attributes()) {
    // The receiver frees the set with GLib, so the entry and both strings come from GLib's
    // allocator and not from new.
    auto* a = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    a->name = g_strdup(name.c_str());
    a->value = g_strdup(value.c_str());
    // Prepending avoids walking the list for each entry, and leaves the attributes in the reverse
    // of the node's order. A node without attributes gives null, which is the empty GSList.
    set = g_slist_prepend(set, a);
  }
  return set;
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
  AtkRelationSet* set = atk_relation_set_new();
  vcl::TAccessible* node = Target(object);
  if (!node) return set;
  auto add = [set](AtkRelationType type, vcl::TAccessible* target) {
    AtkObject* other = AtkObjectOf(target);
    // A node with no label or no node parent simply gets no such relation.
    if (!other) return;
    AtkObject* targets[] = {other};
    AtkRelation* relation = atk_relation_new(targets, 1, type);
    atk_relation_set_add(set, relation);
    // The set keeps its own reference to the relation, so the one from atk_relation_new is dropped
    // here; otherwise each query would leak a relation.
    g_object_unref(relation);
  };
  add(ATK_RELATION_LABELLED_BY, node->LabelledBy());
  add(ATK_RELATION_NODE_CHILD_OF, node->NodeParent());
  return set;
}

// ---- AtkComponent ----

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  vcl::TAccessible* node = Target(component);
  if (!node) return;
  vcl::TRect r = node->ScreenRect();
  // A gone node and an empty rectangle both leave the four zeros set at the start.
  if (r.IsEmpty()) return;
  int ox = 0, oy = 0;
  if (coords == ATK_XY_WINDOW || coords == ATK_XY_PARENT) {
    // From the window the node is in, or from its parent.
    vcl::TAccessible* from = node->Parent();
    // Climbs until the grandparent is null, which is at the root's direct child, the window. For
    // root > window > panel > button it starts at the panel and stops at the window. With the
    // window at (100, 50) and the button at (130, 90), the result is (30, 40).
    if (coords == ATK_XY_WINDOW)
      while (from && from->Parent() && from->Parent()->Parent()) from = from->Parent();
    // A window's parent is the root, which has no parent itself, so the offset stays 0 and a
    // window reports screen coordinates for every coordinate type.
    if (from && from->Parent()) {
      vcl::TRect o = from->ScreenRect();
      ox = o.left;
      oy = o.top;
    }
  }
  *x = r.left - ox;
  *y = r.top - oy;
  *width = r.Width();
  *height = r.Height();
}

gboolean GrabFocus(AtkComponent* component) {
  vcl::TAccessible* node = Target(component);
  if (!node || !node->States().Contains(vcl::asFocusable)) return FALSE;
  // The focus moves in the deferred call, so TRUE means the request was accepted, not that the
  // focus has already moved. The body gets its node as an argument and does not capture the
  // pointer tested above.
  DeferAction(ATK_OBJECT(component), [](vcl::TAccessible& n) { n.GrabFocus(); });
  return TRUE;
}

AtkLayer GetLayer(AtkComponent* component) {
  vcl::TAccessible* node = Target(component);
  if (!node) return ATK_LAYER_INVALID;
  vcl::TAccRole role = node->Role();
  bool window = role == vcl::TAccRole::Frame || role == vcl::TAccRole::Dialog || role == vcl::TAccRole::Alert;
  return window                                                           ? ATK_LAYER_WINDOW
         : role == vcl::TAccRole::Menu || role == vcl::TAccRole::MenuItem ? ATK_LAYER_POPUP
                                                                          : ATK_LAYER_WIDGET;
}

// Slots not set here keep the defaults ATK gives the interface; the same holds for the other Init
// functions.
void InitComponent(gpointer iface, gpointer) {
  auto* c = static_cast<AtkComponentIface*>(iface);
  c->get_extents = GetExtents;
  c->grab_focus = GrabFocus;
  c->get_layer = GetLayer;
}

// ---- AtkAction ----

gint GetNActions(AtkAction* action) {
  vcl::TAccessible* node = Target(action);
  return node ? node->ActionCount() : 0;
}

gboolean DoAction(AtkAction* action, gint index) {
  vcl::TAccessible* node = Target(action);
  // The index is checked now, before the action is deferred: with two actions, 0 and 1 are
  // accepted, while -1 and 2 return FALSE.
  if (!node || index < 0 || index >= node->ActionCount()) return FALSE;
  DeferAction(ATK_OBJECT(action), [index](vcl::TAccessible& n) { n.DoAction(index); });
  return TRUE;
}

const gchar* GetActionName(AtkAction* action, gint index) {
  vcl::TAccessible* node = Target(action);
  return node ? Keep(Strings(action).actionName, node->ActionName(index)) : nullptr;
}

const gchar* GetKeybinding(AtkAction* action, gint index) {
  vcl::TAccessible* node = Target(action);
  return node ? Keep(Strings(action).actionKeys, node->ActionKeys(index)) : nullptr;
}

void InitAction(gpointer iface, gpointer) {
  auto* a = static_cast<AtkActionIface*>(iface);
  a->get_n_actions = GetNActions;
  a->do_action = DoAction;
  a->get_name = GetActionName;
  a->get_keybinding = GetKeybinding;
}

// ---- AtkSelection ----

gint GetSelectionCount(AtkSelection* selection) {
  vcl::TAccessible* node = Target(selection);
  return node ? static_cast<gint>(node->SelectedChildren().size()) : 0;
}

// Here i counts within the selection, not among the children. If only child 4 is selected, i = 0
// returns child 4 and i = 1 returns null.
AtkObject* RefSelection(AtkSelection* selection, gint i) {
  vcl::TAccessible* node = Target(selection);
  if (!node) return nullptr;
  std::vector<int> selected = node->SelectedChildren();
  if (i < 0 || i >= static_cast<int>(selected.size())) return nullptr;
  AtkObject* child = AtkObjectOf(node->Child(selected[static_cast<std::size_t>(i)]));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Unlike in RefSelection, index is a child's position, so it is compared with the stored values
// and not used to look one up.
gboolean IsChildSelected(AtkSelection* selection, gint index) {
  vcl::TAccessible* node = Target(selection);
  if (!node) return FALSE;
  for (int i : node->SelectedChildren())
    if (i == index) return TRUE;
  return FALSE;
}

gboolean AddSelection(AtkSelection* selection, gint index) {
  vcl::TAccessible* node = Target(selection);
  if (!node || index < 0 || index >= node->ChildCount()) return FALSE;
  DeferAction(ATK_OBJECT(selection), [index](vcl::TAccessible& n) { n.SelectChild(index); });
  return TRUE;
}

// Single selection: one row or tab is always the chosen one once chosen.
gboolean ClearSelection(AtkSelection*) { return FALSE; }
// FALSE tells the client that nothing was changed.
gboolean RemoveSelection(AtkSelection*, gint) { return FALSE; }
gboolean SelectAll(AtkSelection*) { return FALSE; }

void InitSelection(gpointer iface, gpointer) {
  auto* s = static_cast<AtkSelectionIface*>(iface);
  s->add_selection = AddSelection;
  s->clear_selection = ClearSelection;
  s->ref_selection = RefSelection;
  s->get_selection_count = GetSelectionCount;
  s->is_child_selected = IsChildSelected;
  s->remove_selection = RemoveSelection;
  s->select_all_selection = SelectAll;
}

// ---- AtkValue ----

void GetValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  // Either output may be null when the caller wants just the other. The text is newly allocated
  // for the caller to free, so it needs no slot in TStrings. %g keeps six significant digits: 0.5
  // gives "0.5" and 1234567 gives "1.23457e+06".
  vcl::TAccessible* node = Target(value);
  double v = node ? node->Value().current : 0;
  if (current) *current = v;
  if (text) *text = g_strdup_printf("%g", v);
}

AtkRange* GetRange(AtkValue* value) {
  vcl::TAccessible* node = Target(value);
  if (!node) return nullptr;
  vcl::TAccessible::TValue v = node->Value();
  // The range is a new object that belongs to the caller; the last argument leaves it without a
  // description.
  return atk_range_new(v.minimum, v.maximum, nullptr);
}

gdouble GetIncrement(AtkValue* value) {
  vcl::TAccessible* node = Target(value);
  return node ? node->Value().step : 0;
}

void SetValue(AtkValue* value, gdouble v) {
  DeferAction(ATK_OBJECT(value), [v](vcl::TAccessible& n) { n.SetValue(v); });
}

// The older form of the interface, which clients still use.
void ToGValue(GValue* out, double v) {
  // g_value_init needs a GValue that holds no type yet. The result is a double even where the
  // node's value is a whole number, so clients see one type from all four getters.
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, v);
}
void GetCurrent(AtkValue* value, GValue* out) {
  vcl::TAccessible* node = Target(value);
  ToGValue(out, node ? node->Value().current : 0);
}
void GetMinimum(AtkValue* value, GValue* out) {
  vcl::TAccessible* node = Target(value);
  ToGValue(out, node ? node->Value().minimum : 0);
}
void GetMaximum(AtkValue* value, GValue* out) {
  vcl::TAccessible* node = Target(value);
  ToGValue(out, node ? node->Value().maximum : 0);
}
void GetMinimumIncrement(AtkValue* value, GValue* out) { ToGValue(out, GetIncrement(value)); }
gboolean SetCurrent(AtkValue* value, const GValue* in) {
  // An integer is widened, so 3 is set as 3.0. A value of another type is refused before anything
  // is deferred.
  if (!G_VALUE_HOLDS_DOUBLE(in) && !G_VALUE_HOLDS_INT(in)) return FALSE;
  SetValue(value, G_VALUE_HOLDS_DOUBLE(in) ? g_value_get_double(in) : g_value_get_int(in));
  return TRUE;
}

void InitValue(gpointer iface, gpointer) {
  // Both forms of the interface are filled in from the same node value, and the older setter goes
  // through SetValue, so a client gets the same behaviour whichever it uses.
  auto* v = static_cast<AtkValueIface*>(iface);
  v->get_value_and_text = GetValueAndText;
  v->get_range = GetRange;
  v->get_increment = GetIncrement;
  v->set_value = SetValue;
  v->get_current_value = GetCurrent;
  v->get_maximum_value = GetMaximum;
  v->get_minimum_value = GetMinimum;
  v->get_minimum_increment = GetMinimumIncrement;
  v->set_current_value = SetCurrent;
}

// ---- AtkImage ----

const gchar* GetImageDescription(AtkImage* image) {
  vcl::TAccessible* node = Target(image);
  // The text is the same as GetDescription's, but it has its own slot, so neither question
  // invalidates the other's pointer.
  return node ? Keep(Strings(image).imageDescription, node->Description()) : nullptr;
}

void GetImageSize(AtkImage* image, gint* width, gint* height) {
  vcl::TAccessible* node = Target(image);
  vcl::TPoint size = node ? node->ImageSize() : vcl::TPoint{0, 0};
  *width = size.x;
  *height = size.y;
}

void GetImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
  // GetExtents writes all four outputs without testing them, so the unwanted size needs somewhere
  // to go. The cast holds because BaseType implements AtkComponent for every node type.
  gint w = 0, h = 0;
  GetExtents(ATK_COMPONENT(image), x, y, &w, &h, coords);
}

void InitImage(gpointer iface, gpointer) {
  auto* i = static_cast<AtkImageIface*>(iface);
  i->get_image_description = GetImageDescription;
  i->get_image_size = GetImageSize;
  i->get_image_position = GetImagePosition;
}

// Windows only raise AtkWindow's signals; it has no methods.
void InitWindow(gpointer, gpointer) {}
void InitText(gpointer iface, gpointer) { InitAtkText(static_cast<AtkTextIface*>(iface)); }

// ---- the types ----

void Finalize(GObject* object) {
  // The strings go first, while the instance is intact, because the chained finalize ends the
  // object's use. The node is borrowed and is left alone.
  delete reinterpret_cast<LumoraAtkNode*>(object)->strings;
  G_OBJECT_CLASS(nodeParentClass)->finalize(object);
}

// Runs once, for BaseType. Each subtype's class starts as a copy of its parent's, so these
// overrides reach the subtypes without being set again.
void ClassInit(gpointer klass, gpointer) {
  nodeParentClass = g_type_class_peek_parent(klass);
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  auto* a = ATK_OBJECT_CLASS(klass);
  a->get_name = GetName;
  a->get_description = GetDescription;
  a->get_parent = GetParent;
  a->get_n_children = GetNChildren;
  a->ref_child = RefChild;
  a->get_index_in_parent = GetIndexInParent;
  a->get_role = GetRole;
  a->ref_state_set = RefStateSet;
  a->get_attributes = GetAttributes;
  a->ref_relation_set = RefRelationSet;
}

// Runs inside g_object_new, for subtypes too. Until NewAtkNode stores the node, the object answers
// as a detached one would.
void InstanceInit(GTypeInstance* instance, gpointer) {
  auto* self = reinterpret_cast<LumoraAtkNode*>(instance);
  self->node = nullptr;
  self->strings = new TStrings;
}

GType BaseType() {
  // GLib accepts a type name once per process, so the static makes the registration happen on the
  // first call and later calls reuse its result. GLib also keeps the function pointers given here,
  // so this code has to stay loaded.
  static GType type = [] {
    GType t = g_type_register_static_simple(ATK_TYPE_OBJECT, "LumoraAccessible", sizeof(LumoraAtkNodeClass), ClassInit,
                                            sizeof(LumoraAtkNode), InstanceInit, GTypeFlags(0));
    const GInterfaceInfo component{InitComponent, nullptr, nullptr};
    g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
    return t;
  }();
  return type;
}

// Separate bits, so that each set of interfaces has its own number: action and value together are
// 1 + 4 = 5, and all six make 63.
enum : unsigned { kAction = 1, kText = 2, kValue = 4, kSelection = 8, kImage = 16, kWindow = 32 };

// Asked once, when the object is made. An object's type is fixed from then on, so a node that
// gains text or a value later does not gain the interface on its existing object.
unsigned InterfacesOf(vcl::TAccessible& node) {
  unsigned mask = 0;
  vcl::TAccRole role = node.Role();
  if (node.ActionCount() > 0) mask |= kAction;
  if (node.HasText()) mask |= kText;
  if (node.HasValue()) mask |= kValue;
  if (node.HasSelection()) mask |= kSelection;
  if (role == vcl::TAccRole::Image) mask |= kImage;
  if (role == vcl::TAccRole::Frame || role == vcl::TAccRole::Dialog || role == vcl::TAccRole::Alert) mask |= kWindow;
  return mask;
}

// One subtype for each set of interfaces, made when first needed: ATK tells a node's
// interfaces by its type.
GType TypeFor(unsigned mask) {
  static std::map<unsigned, GType> types;
  if (mask == 0) return BaseType();
  auto found = types.find(mask);
  if (found != types.end()) return found->second;
  char name[40];
  // Mask 5 gives "LumoraAccessible05". The highest mask, 63, gives "3f", so two digits suffice and
  // the name fits the buffer. Different masks give different names, as GLib requires.
  std::snprintf(name, sizeof name, "LumoraAccessible%02x", mask);
  // The null class and instance inits do not skip BaseType's, which GObject runs for derived types
  // as well. The sizes are BaseType's because a subtype adds no fields.
  GType t = g_type_register_static_simple(BaseType(), name, sizeof(LumoraAtkNodeClass), nullptr, sizeof(LumoraAtkNode),
                                          nullptr, GTypeFlags(0));
  auto add = [t](GType iface, GInterfaceInitFunc init) {
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(t, iface, &info);
  };
  // The interfaces are added before the type is returned, so no instance can exist without them.
  if (mask & kAction) add(ATK_TYPE_ACTION, InitAction);
  if (mask & kText) add(ATK_TYPE_TEXT, InitText);
  if (mask & kValue) add(ATK_TYPE_VALUE, InitValue);
  if (mask & kSelection) add(ATK_TYPE_SELECTION, InitSelection);
  if (mask & kImage) add(ATK_TYPE_IMAGE, InitImage);
  if (mask & kWindow) add(ATK_TYPE_WINDOW, InitWindow);
  types[mask] = t;
  return t;
}

}  // namespace

// The node must not be null, since its interfaces are read to choose the type. Each call makes a
// new object and hands its first reference to the caller; nothing here looks for an earlier object
// of the same node.
AtkObject* NewAtkNode(vcl::TAccessible* node) {
  auto* object = static_cast<LumoraAtkNode*>(g_object_new(TypeFor(InterfacesOf(*node)), nullptr));
  object->node = node;
  return ATK_OBJECT(object);
}

vcl::TAccessible* AtkNodeTarget(AtkObject* object) {
  // The check also accepts the subtypes made by TypeFor. Null means either a foreign ATK object or
  // one of ours already detached.
  return G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType()) ? Target(object) : nullptr;
}

// For when the node goes before its object does, as a client's reference can keep the object
// alive. Afterwards the callbacks give their empty answers and do not touch the freed node.
void DetachAtkNode(AtkObject* object) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType())) reinterpret_cast<LumoraAtkNode*>(object)->node = nullptr;
}

AtkRole AtkRoleOf(vcl::TAccRole role) {
  using R = vcl::TAccRole;
  // There is no default label, so a compiler that checks enum switches can point out a role added
  // without a case. Unknown, and a value outside the enum, end at the return below.
  switch (role) {
    case R::Application: return ATK_ROLE_APPLICATION;
    case R::Frame: return ATK_ROLE_FRAME;
    case R::Dialog: return ATK_ROLE_DIALOG;
    case R::Alert: return ATK_ROLE_ALERT;
    case R::Panel: return ATK_ROLE_PANEL;
    case R::ToolBar: return ATK_ROLE_TOOL_BAR;
    case R::StatusBar: return ATK_ROLE_STATUSBAR;
    case R::MenuBar: return ATK_ROLE_MENU_BAR;
    case R::Menu: return ATK_ROLE_MENU;
    case R::MenuItem: return ATK_ROLE_MENU_ITEM;
    case R::CheckMenuItem: return ATK_ROLE_CHECK_MENU_ITEM;
    case R::Separator: return ATK_ROLE_SEPARATOR;
    case R::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case R::ToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case R::ColumnHeader: return ATK_ROLE_COLUMN_HEADER;
    case R::Tree: return ATK_ROLE_TREE;
    case R::TreeItem: return ATK_ROLE_TREE_ITEM;
    case R::List: return ATK_ROLE_LIST;
    case R::ListItem: return ATK_ROLE_LIST_ITEM;
    case R::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case R::PageTab: return ATK_ROLE_PAGE_TAB;
    case R::ScrollPane: return ATK_ROLE_SCROLL_PANE;
    case R::Image: return ATK_ROLE_IMAGE;
    case R::Label: return ATK_ROLE_LABEL;
    case R::Link: return ATK_ROLE_LINK;
    case R::DocumentText: return ATK_ROLE_DOCUMENT_TEXT;
    case R::Unknown: break;
  }
  return ATK_ROLE_UNKNOWN;
}

// Returns a list because one state can stand for more than one in ATK. A value without a case
// gives an empty list, so RefStateSet adds nothing for it.
std::vector<AtkStateType> AtkStatesOf(vcl::TAccState state) {
  switch (state) {
    case vcl::asEnabled: return {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE};
    case vcl::asFocusable: return {ATK_STATE_FOCUSABLE};
    case vcl::asFocused: return {ATK_STATE_FOCUSED};
    case vcl::asSelectable: return {ATK_STATE_SELECTABLE};
    case vcl::asSelected: return {ATK_STATE_SELECTED};
    case vcl::asCheckable: return {ATK_STATE_CHECKABLE};
    case vcl::asChecked: return {ATK_STATE_CHECKED};
    case vcl::asPressed: return {ATK_STATE_PRESSED};
    case vcl::asExpandable: return {ATK_STATE_EXPANDABLE};
    case vcl::asExpanded: return {ATK_STATE_EXPANDED};
    case vcl::asCollapsed: return {ATK_STATE_COLLAPSED};
    case vcl::asActive: return {ATK_STATE_ACTIVE};
    case vcl::asModal: return {ATK_STATE_MODAL};
    case vcl::asResizable: return {ATK_STATE_RESIZABLE};
    case vcl::asVisible: return {ATK_STATE_VISIBLE};
    case vcl::asShowing: return {ATK_STATE_SHOWING};
    case vcl::asDefault: return {ATK_STATE_DEFAULT};
    case vcl::asMultiLine: return {ATK_STATE_MULTI_LINE};
    case vcl::asSingleLine: return {ATK_STATE_SINGLE_LINE};
    case vcl::asReadOnly: return {ATK_STATE_READ_ONLY};
    case vcl::asManagesDescendants: return {ATK_STATE_MANAGES_DESCENDANTS};
    case vcl::asHorizontal: return {ATK_STATE_HORIZONTAL};
    case vcl::asHasPopup: return {ATK_STATE_HAS_POPUP};
  }
  return {};
}

}  // namespace a11y
