// The ATK objects of nodes: their interfaces, role, states, names and text as ATK hands them out.
#include "a11y/bridge/AtkNode.h"
#include "AccessibleFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vcl::TAccRole;

// Lets the unique_ptr give back its one reference with g_object_unref; deleting a GObject directly
// would bypass its reference count.
struct Unref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
using Object = std::unique_ptr<AtkObject, Unref>;

// Takes over the reference NewAtkNode returns. Declare the node before its Object, as the tests
// do, so that the wrapper is released while the node still exists.
Object Wrap(FakeNode& node) { return Object(a11y::NewAtkNode(&node)); }

// atk_object_ref_state_set hands the caller a reference, hence the unref. The set is fetched anew
// on each call, so a state changed on the node shows in the next check.
bool Has(AtkObject* object, AtkStateType state) {
  AtkStateSet* set = atk_object_ref_state_set(object);
  bool has = atk_state_set_contains_state(set, state);
  g_object_unref(set);
  return has;
}

TEST(AtkNode, InterfacesAreThoseTheNodeOffers) {
  FakeNode label{TAccRole::Label, "label"};
  label.hasText = true;
  FakeNode list{TAccRole::List, "list"};
  list.hasSelection = true;
  FakeNode frame{TAccRole::Frame, "frame"};
  FakeNode image{TAccRole::Image, "image"};
  FakeNode button{TAccRole::PushButton, "button"};
  button.actions = {"click"};
  FakeNode panel{TAccRole::Panel, "panel"};
  Object l = Wrap(label), s = Wrap(list), f = Wrap(frame), i = Wrap(image), b = Wrap(button), p = Wrap(panel);
  // Interfaces belong to a GObject's type, not to the single instance, so nodes offering different
  // things need different types. Each row expects at most one optional interface, and the panel
  // none, so one given too freely shows up in the other rows.
  struct Case {
    AtkObject* object;
    bool text, selection, window, img, action;
  } cases[] = {
      {l.get(), true, false, false, false, false}, {s.get(), false, true, false, false, false},
      {f.get(), false, false, true, false, false}, {i.get(), false, false, false, true, false},
      {b.get(), false, false, false, false, true}, {p.get(), false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const char* name = atk_object_get_name(c.object);
    EXPECT_TRUE(ATK_IS_COMPONENT(c.object)) << name;
    EXPECT_EQ(ATK_IS_TEXT(c.object), c.text) << name;
    EXPECT_EQ(ATK_IS_SELECTION(c.object), c.selection) << name;
    EXPECT_EQ(ATK_IS_WINDOW(c.object), c.window) << name;
    EXPECT_EQ(ATK_IS_IMAGE(c.object), c.img) << name;
    EXPECT_EQ(ATK_IS_ACTION(c.object), c.action) << name;
  }
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(b.get()), 0), "click");
}

TEST(AtkNode, RoleStatesAndNameComeFromTheNode) {
  FakeNode item{TAccRole::CheckMenuItem, "Icons"};
  item.description = "lists icons";
  item.states = {vcl::asEnabled, vcl::asChecked, vcl::asShowing, vcl::asVisible};
  Object object = Wrap(item);
  EXPECT_EQ(atk_object_get_role(object.get()), ATK_ROLE_CHECK_MENU_ITEM);
  EXPECT_STREQ(atk_object_get_name(object.get()), "Icons");
  EXPECT_STREQ(atk_object_get_description(object.get()), "lists icons");
  // Enabled is also sensitive, as toolkits report it.
  EXPECT_TRUE(Has(object.get(), ATK_STATE_ENABLED));
  EXPECT_TRUE(Has(object.get(), ATK_STATE_SENSITIVE));
  EXPECT_TRUE(Has(object.get(), ATK_STATE_CHECKED));
  EXPECT_FALSE(Has(object.get(), ATK_STATE_FOCUSED));
  // Only asEnabled is removed; sensitive has to go with it because it is derived from the same
  // state.
  item.states.Exclude(vcl::asEnabled);
  EXPECT_FALSE(Has(object.get(), ATK_STATE_SENSITIVE));
  // Names from a file may hold bytes that are not UTF-8; ATK gets valid text.
  item.name = "bild\xff.bmp";
  // The byte 0xff cannot occur in UTF-8, so this fails if the name is passed through unchanged.
  // The -1 means the text ends at its NUL.
  EXPECT_TRUE(g_utf8_validate(atk_object_get_name(object.get()), -1, nullptr));
  // Once the node is gone the object is defunct and asks nothing.
  a11y::DetachAtkNode(object.get());
  // Set after the detach, so from here any question that reaches the node is a test failure.
  item.dead = true;
  EXPECT_TRUE(Has(object.get(), ATK_STATE_DEFUNCT));
  EXPECT_STREQ(atk_object_get_name(object.get()), "");
  EXPECT_EQ(a11y::AtkNodeTarget(object.get()), nullptr);
  item.dead = false;
}

TEST(AtkNode, EveryRoleHasAnAtkRole) {
  // Walks the enum by number, so a role declared outside Application to DocumentText is not
  // covered.
  for (int r = static_cast<int>(TAccRole::Application); r <= static_cast<int>(TAccRole::DocumentText); ++r)
    EXPECT_NE(a11y::AtkRoleOf(static_cast<TAccRole>(r)), ATK_ROLE_UNKNOWN) << r;
  EXPECT_EQ(a11y::AtkRoleOf(TAccRole::StatusBar), ATK_ROLE_STATUSBAR);
  EXPECT_EQ(a11y::AtkRoleOf(TAccRole::PageTab), ATK_ROLE_PAGE_TAB);
}

TEST(AtkText, OffsetsAreCharactersAndStretchesAreWordsAndLines) {
  FakeNode doc{TAccRole::DocumentText, "doc"};
  doc.hasText = true;
  // 34 characters but 36 bytes, as ö and ß take two bytes each in UTF-8. The first line with its
  // newline is characters 0 to 16, so the second starts at 17.
  doc.text = "Größe der Bilder\nsecond  line here";
  Object object = Wrap(doc);
  AtkText* text = ATK_TEXT(object.get());
  EXPECT_EQ(atk_text_get_character_count(text), 34);
  EXPECT_EQ(atk_text_get_character_at_offset(text, 2), gunichar(0xF6));
  // A word runs to the start of the next one and keeps its trailing spaces, so "second" with its
  // two spaces is 17 to 25. A line keeps its newline. Offset 34, the end, gives an empty
  // character, and 99 falls back to the last line.
  struct Case {
    int offset;
    AtkTextGranularity granularity;
    const char* expected;
    int start, end;
  } cases[] = {
      {0, ATK_TEXT_GRANULARITY_CHAR, "G", 0, 1},
      {3, ATK_TEXT_GRANULARITY_CHAR, "ß", 3, 4},
      {1, ATK_TEXT_GRANULARITY_WORD, "Größe ", 0, 6},
      {20, ATK_TEXT_GRANULARITY_WORD, "second  ", 17, 25},
      {5, ATK_TEXT_GRANULARITY_LINE, "Größe der Bilder\n", 0, 17},
      {30, ATK_TEXT_GRANULARITY_LINE, "second  line here", 17, 34},
      {34, ATK_TEXT_GRANULARITY_CHAR, "", 34, 34},
      {99, ATK_TEXT_GRANULARITY_LINE, "second  line here", 17, 34},
  };
  for (const Case& c : cases) {
    // Starting at -1, which no case expects, shows up a call that leaves the offsets unset.
    int start = -1, end = -1;
    gchar* got = atk_text_get_string_at_offset(text, c.offset, c.granularity, &start, &end);
    EXPECT_STREQ(got, c.expected) << c.offset;
    EXPECT_EQ(start, c.start) << c.offset;
    EXPECT_EQ(end, c.end) << c.offset;
    g_free(got);
  }
  gchar* all = atk_text_get_text(text, 0, -1);
  EXPECT_STREQ(all, doc.text.c_str());
  g_free(all);
  // The end is exclusive and both offsets count characters; taken as bytes, 6 to 9 would give "e
  // d".
  gchar* middle = atk_text_get_text(text, 6, 9);
  EXPECT_STREQ(middle, "der");
  g_free(middle);
  // A range wholly past the end gives an empty string rather than null, and it is freed like the
  // others.
  gchar* outside = atk_text_get_text(text, 40, 50);
  EXPECT_STREQ(outside, "");
  g_free(outside);
}

}  // namespace
