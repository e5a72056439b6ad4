// The form loader: a good description builds the form; every kind of error names file and line.
#include <gtest/gtest.h>

#include "vcl/ClassRegistry.h"
#include "vcl/Font.h"
#include "vcl/FormLoader.h"
#include "vcl/Forms.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/Resources.h"

using namespace vcl;

namespace {

// The form that the descriptions below load into. It offers the loader three component pointers
// and three handlers, each reachable only under the name it is registered with.
class TLoaderForm : public TForm {
 public:
  using TForm::TForm;
  // Null until a load fills it, so a non-null pointer after Load shows that the loader matched the
  // object's name to this field. The form owns the component, so nothing here deletes it.
  TPanel* StatusBar = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  int clicks = 0;
  std::vector<std::string> loadedNames;
  void PanelClick(TObject* sender) {
    ++clicks;
    lastSender = sender;
  }
  void PanelKeyPress(TObject*, char& key) { key = 0; }
  // Does nothing, but must exist and be registered because the good description names it in
  // OnCreate, and an unknown handler name is an error.
  void FormCreate(TObject*) {}
  TObject* lastSender = nullptr;
};

// Registration runs as this constant is initialised, before any test body, because the loader
// finds classes, fields and handlers by these strings. Registering a member also makes it
// required: a description that is otherwise good but has no Label1 is refused.
const bool registered = [] {
  TClassRegistry::Register<TLoaderForm>("TLoaderForm", "TForm")
      .Member("StatusBar", &TLoaderForm::StatusBar)
      .Member("Panel1", &TLoaderForm::Panel1)
      .Member("Label1", &TLoaderForm::Label1)
      .Method("PanelClick", &TLoaderForm::PanelClick)
      .Method("PanelKeyPress", &TLoaderForm::PanelKeyPress)
      .Method("FormCreate", &TLoaderForm::FormCreate);
  // The value only gives the constant something to hold; the registration is the effect that
  // counts.
  return true;
}();

// One description that covers much of the syntax: doubled quotes, strings joined over two lines,
// dotted font properties, sets, hex colours, character codes, both comment styles and nesting.
// ActiveControl names Panel1 before that object appears, so the loader has to accept forward
// references.
const char* const kGood = R"(object LoaderForm: TLoaderForm
  Left = 231
  Top = 96
  Width = 300
  Height = 200
  Caption = 'Picture ''Viewer'''
    + ' two'
  Font.Height = -14
  Font.Name = 'System'
  Font.Style = [fsBold, fsItalic]
  Color = clBtnFace
  Position = poDefaultPosOnly
  ActiveControl = Panel1
  OnCreate = FormCreate
  # a comment line
  // and another
  object StatusBar: TPanel
    Align = alBottom
    Height = 20
    BevelInner = bvLowered
    Alignment = taLeftJustify
    OnClick = PanelClick
  end
  object Panel1: TPanel
    Align = alClient
    Color = $00FF0000
    TabStop = True
    object Label1: TLabel
      Left = 6
      Top = -8
      Caption = 'x'#13'y'
      AutoSize = False
    end
  end
end
)";

}  // namespace

TEST(FormLoader, GoodDescriptionBuildsTheForm) {
  TLoaderForm form(nullptr);
  TFormLoader::Load(form, kGood, "Loader.dfm");
  EXPECT_EQ(form.Name(), "LoaderForm");
  // Inside quotes '' stands for one quote, and + joins the string on the next line: 'Picture
  // ''Viewer''' and ' two' give Picture 'Viewer' two.
  EXPECT_EQ(form.Caption(), "Picture 'Viewer' two");
  EXPECT_EQ(form.Font().Name(), "System");
  EXPECT_EQ(form.Font().Height(), -14);
  EXPECT_EQ(form.Font().Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(form.Position(), poDefaultPosOnly);
  ASSERT_NE(form.StatusBar, nullptr);
  ASSERT_NE(form.Panel1, nullptr);
  ASSERT_NE(form.Label1, nullptr);
  // Nesting gives the parent; the form owns every component.
  EXPECT_EQ(form.StatusBar->Parent(), &form);
  // Label1 stands inside Panel1, so its parent is the panel although its owner is the form. That
  // is why the component count below is 3 and not 2.
  EXPECT_EQ(form.Label1->Parent(), form.Panel1);
  EXPECT_EQ(form.Label1->Owner(), &form);
  EXPECT_EQ(form.ComponentCount(), 3);
  // #13 between the quoted parts is the character with code 13, a carriage return.
  EXPECT_EQ(form.Label1->Caption(), "x\ry");
  EXPECT_EQ(form.Label1->Top(), -8);
  EXPECT_EQ(form.Panel1->Color(), 0x00FF0000);
  EXPECT_EQ(form.StatusBar->BevelInner(), bvLowered);
  // Fonts follow the parent unless set.
  EXPECT_EQ(form.Label1->Font().Name(), "System");
  // Layout ran after loading: the status bar at the bottom, the pane above it.
  EXPECT_EQ(form.StatusBar->BoundsRect(),
            (TRect{0, form.ClientHeight() - 20, form.ClientWidth(), form.ClientHeight()}));
  // alBottom takes its 20 rows first and alClient gets what is left, so the panel ends at
  // ClientHeight() - 20, where the status bar starts.
  EXPECT_EQ(form.Panel1->BoundsRect(), (TRect{0, 0, form.ClientWidth(), form.ClientHeight() - 20}));
  EXPECT_EQ(form.ActiveControl(), form.Panel1);
  // The event is bound to the form's method.
  ASSERT_TRUE(form.StatusBar->OnClick);
  // Calls the event directly, without a mouse click, to show that it reaches this form's own
  // PanelClick and passes the sender on.
  form.StatusBar->OnClick(form.StatusBar);
  EXPECT_EQ(form.clicks, 1);
  EXPECT_EQ(form.lastSender, form.StatusBar);
  EXPECT_FALSE(form.IsLoading());
  EXPECT_FALSE(form.Label1->IsLoading());
}

// Each fault replaces one line of a small description; the message names file and line.
TEST(FormLoader, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TNoSuch\n  end\nend\n",
       "E.dfm(2): unknown class 'TNoSuch'"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n    Colour = clRed\n  end\nend\n",
       "E.dfm(3): unknown property 'Colour' of TPanel"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n    Align = alMiddle\n  end\nend\n",
       "E.dfm(3): invalid value 'alMiddle' for property 'Align' of TPanel"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n    Height = 'tall'\n  end\nend\n",
       "E.dfm(3): invalid integer value 'tall' for property 'Height' of TPanel"},
      {"object LoaderForm: TLoaderForm\n  Color = clMauve\nend\n",
       "E.dfm(2): invalid colour 'clMauve' for property 'Color' of TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  Font.Style = [fsBold, fsWavy]\nend\n",
       "E.dfm(2): invalid set member 'fsWavy' for property 'Font.Style' of TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n    OnClick = NoSuchHandler\n  end\nend\n",
       "E.dfm(3): unknown handler 'NoSuchHandler' of TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n    OnKeyPress = PanelClick\n  end\nend\n",
       "E.dfm(3): handler 'PanelClick' does not suit event 'OnKeyPress' of TPanel"},
      {"object LoaderForm: TLoaderForm\n\n  ActiveControl = Nowhere\nend\n",
       "E.dfm(3): unknown component 'Nowhere' for property 'ActiveControl' of TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TLabel\n  end\nend\n",
       "E.dfm(2): field 'StatusBar' of TLoaderForm is not of class TLabel"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n  end\n  object StatusBar: TPanel\n  end\nend\n",
       "E.dfm(4): A component named StatusBar already exists"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n", "E.dfm(3): 'end' expected"},
      {"object LoaderForm: TLoaderForm\n  Caption = 'open\nend\n", "E.dfm(2): unterminated string"},
      {"object LoaderForm: TLoaderForm\n  Caption = 'a' +\n  Left = 3\nend\n", "E.dfm(3): string expected after '+'"},
      {"object LoaderForm: TLoaderForm\n  Left 3\nend\n", "E.dfm(2): '=' expected"},
      {"object LoaderForm: TLoaderForm\nend\nobject X: TPanel\nend\n", "E.dfm(3): text after the final 'end'"},
      {"object Other: TPanel\nend\n", "E.dfm(1): the description is of class TPanel, not TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  Left = 99999999999999\nend\n", "E.dfm(2): number out of range"},
      {"object LoaderForm: TLoaderForm\n  Left = 9999999999\nend\n",
       "E.dfm(2): invalid integer value 9999999999 for property 'Left' of TLoaderForm"},
      {"object LoaderForm: TLoaderForm\n  object StatusBar: TPanel\n  end\n  object Panel1: TPanel\n  end\nend\n",
       "E.dfm(1): component 'Label1' of TLoaderForm is missing"},
  };
  for (const Case& c : cases) {
    // A new form for each case, so that whatever a failed load leaves behind cannot affect the
    // next one.
    TLoaderForm form(nullptr);
    try {
      TFormLoader::Load(form, c.text, "E.dfm");
      // Reached only if Load returned normally. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
  }
}

// Deep nesting is refused before it can exhaust the stack.
TEST(FormLoader, DeepNestingRefused) {
  std::string text;
  // No object is closed, so each of the 200 opens inside the one before it.
  for (int i = 0; i < 200; ++i) text += "object P" + std::to_string(i) + ": TPanel\n";
  EXPECT_THROW(TFormParser::Parse(text, "Deep.dfm"), EFormError);
}

TEST(FormLoader, ListsAndSets) {
  // Parse alone returns a tree of objects and properties; no form is built.
  TDfmObject obj = TFormParser::Parse(
      "object A: TB\n  Sections = ('path' 'file''name'\n    'picture')\n  Widths = (44 -76 $40)\n  Options = []\nend\n",
      "L.dfm");
  // Fatal on a mismatch, because the lines below index the properties up to 2.
  ASSERT_EQ(obj.properties.size(), 3u);
  EXPECT_EQ(obj.properties[0].value.items, (std::vector<std::string>{"path", "file'name", "picture"}));
  // $ marks a hexadecimal number: $40 is 4 * 16 = 64. The minus sign belongs to the number after
  // it, so the list has three entries.
  EXPECT_EQ(obj.properties[1].value.numbers, (std::vector<std::int64_t>{44, -76, 64}));
  EXPECT_TRUE(obj.properties[1].value.numberList);
  EXPECT_EQ(obj.properties[2].value.kind, TPropValue::Set);
  EXPECT_TRUE(obj.properties[2].value.items.empty());
  EXPECT_EQ(obj.properties[2].line, 5);
  // A list holds either strings or numbers; mixing them is an error.
  EXPECT_THROW(TFormParser::Parse("object A: TB\n  X = ('a' 1)\nend\n", "L.dfm"), EFormError);
}

// The program's own descriptions use only properties and events that their classes
// register (for the classes registered so far).
TEST(FormLoader, ResourceDescriptionsUseRegisteredNames) {
  for (const char* name : {"MainWnd.dfm", "AboutBox.dfm"}) {
    auto text = Resources::Find(name);
    ASSERT_TRUE(text.has_value()) << name;
    TDfmObject top = TFormParser::Parse(*text, name);
    // The objects still to visit. The pointers lead into top, which must stay alive and unchanged
    // during the walk.
    std::vector<const TDfmObject*> stack{&top};
    while (!stack.empty()) {
      const TDfmObject* obj = stack.back();
      stack.pop_back();
      // Children are pushed before the class is looked up, so the objects inside one of an
      // unregistered class are still checked.
      for (const TDfmObject& child : obj->children) stack.push_back(&child);
      // The form classes themselves are the program's; their properties are TForm's.
      const TClassInfo* info = TClassRegistry::Find(obj == &top ? "TForm" : obj->className);
      if (!info) continue;
      for (const TDfmProperty& p : obj->properties)
        EXPECT_TRUE(info->FindProperty(p.name) || info->FindEvent(p.name))
            << name << "(" << p.line << "): " << p.name << " of " << obj->className;
    }
  }
}

// Stored tab orders hold whatever order the controls stand in the file: they apply once
// every sibling exists. A control without one comes after those that have one.
TEST(FormLoader, TabOrdersHoldAfterLoading) {
  // The siblings stand in the order C, B, D, A, E but store 2, 1, none, 0, 3. Applying each order
  // as its control is read would fail at once: C asks for place 2 while it is still the only
  // child.
  const char* const kOrders = R"(object F: TForm
  object C: TPanel
    TabOrder = 2
  end
  object B: TPanel
    TabOrder = 1
  end
  object D: TPanel
  end
  object A: TPanel
    TabOrder = 0
  end
  object E: TPanel
    TabOrder = 3
    object E2: TPanel
      TabOrder = 1
    end
    object E1: TPanel
      TabOrder = 0
    end
  end
end
)";
  TForm form(nullptr);
  TFormLoader::Load(form, kOrders, "Orders.dfm");
  // Looks a control up by name and gives its current tab order. The name must be that of a
  // windowed control of the form, since the cast's result is used directly. Nested ones such as E1
  // are found too, as the form owns them all.
  auto order = [&](const char* name) { return dynamic_cast<TWinControl*>(form.FindComponent(name))->TabOrder(); };
  EXPECT_EQ(order("A"), 0);
  EXPECT_EQ(order("B"), 1);
  EXPECT_EQ(order("C"), 2);
  EXPECT_EQ(order("E"), 3);
  // The stored orders fill 0 to 3, so D, which has none, gets 4 although it stands before A and E
  // in the text.
  EXPECT_EQ(order("D"), 4);
  // Tab orders count within one parent, so the children of E start again at 0.
  EXPECT_EQ(order("E1"), 0);
  EXPECT_EQ(order("E2"), 1);
  // Set after loading, an order moves the control at once.
  dynamic_cast<TWinControl*>(form.FindComponent("D"))->SetTabOrder(0);
  // D moves from 4 to 0 and pushes the others back by one, so A goes from 0 to 1.
  EXPECT_EQ(order("D"), 0);
  EXPECT_EQ(order("A"), 1);
}
