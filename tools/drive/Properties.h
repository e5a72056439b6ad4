// Reading components' properties by the names the form files use, class by class up the registry's lineage.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Values.h"
#include "help/HelpView.h"
#include "vcl/Buttons.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Color.h"
#include "vcl/FileCtrl.h"
#include "vcl/Font.h"
#include "vcl/Forms.h"
#include "vcl/Header.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/Menus.h"
#include "vcl/MenusMain.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/Panel.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"
#include "vcl/ShortCut.h"
#include "vcl/TabSet.h"

namespace drive {

using Getter = std::function<Value(vcl::TComponent&)>;

// Built-in cursors are numbered downwards from zero, so the negated value is the index: -11 gives
// crHourGlass. Numbers outside 0 to -21 come back as plain digits, which CursorValue can read
// again.
inline std::string CursorName(vcl::TCursor c) {
  static const char* const names[] = {
      "crDefault",   "crNone",    "crArrow",   "crCross",     "crIBeam", "crSize",     "crSizeNESW", "crSizeNS",
      "crSizeNWSE",  "crSizeWE",  "crUpArrow", "crHourGlass", "crDrag",  "crNoDrop",   "crHSplit",   "crVSplit",
      "crMultiDrag", "crSQLWait", "crNo",      "crAppStart",  "crHelp",  "crHandPoint"};
  return c <= 0 && c >= -21 ? names[-c] : std::to_string(c);
}

// A cursor written by name or number; false when it is neither.
inline bool CursorValue(const std::string& text, vcl::TCursor& cursor) {
  // Names are tried through CursorName itself, ignoring case, so both directions share one table.
  // Only then is the text read as a number; if that throws, the caller's cursor is left as it was.
  for (int c = 0; c >= -21; --c)
    if (Lower(CursorName(c)) == Lower(text)) {
      cursor = c;
      return true;
    }
  try {
    cursor = std::stoi(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Turns an enumerator into its name by position. With kAligns, 5 gives alClient, while 6 is past
// the end and is reported as the identifier "6" instead of reading outside the list.
inline Value Ident(const std::vector<const char*>& names, int v) {
  return Value::OfIdent(v >= 0 && v < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(v)]
                                                                     : std::to_string(v));
}

// The position in names is the enumerator's value, and members are reported in that order however
// the set was built. A style with fsBold and fsUnderline passes at 0 and 2. A member beyond the
// end of names would not be reported, so a list must grow with its enumeration.
template <class E>
Value SetValue(vcl::TSet<E> set, const std::vector<const char*>& names) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (set.Contains(static_cast<E>(i))) items.push_back(names[i]);
  return Value::OfSet(items);
}

inline Value ColorValue(vcl::TColor c) { return Value::OfIdent(vcl::ColorToString(c)); }

// Four character sets are given by name; any other number stays a number, not an identifier, so a
// script has to compare it as one.
inline Value CharsetValue(int c) {
  switch (c) {
    case 0: return Value::OfIdent("ANSI_CHARSET");
    case 1: return Value::OfIdent("DEFAULT_CHARSET");
    case 2: return Value::OfIdent("SYMBOL_CHARSET");
    case 255: return Value::OfIdent("OEM_CHARSET");
    default: return Value::Of(c);
  }
}

// These lists are indexed by enumerator value in Ident and SetValue, so their order must follow
// the enumerations exactly; a swapped pair would report wrong names without an error. Being const
// at namespace scope, they have internal linkage, and the header can be included in several source
// files.
const std::vector<const char*> kAligns = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const std::vector<const char*> kAlignments = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<const char*> kBevels = {"bvNone", "bvLowered", "bvRaised"};
// Shared by TForm and THeader, whose BorderStyle values are both looked up here. TScrollBox has
// only a yes or no for its border and names the two cases itself.
const std::vector<const char*> kBorderStyles = {"bsNone",   "bsSingle",     "bsSizeable",
                                                "bsDialog", "bsToolWindow", "bsSizeToolWin"};
const std::vector<const char*> kPositions = {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                             "poScreenCenter"};
const std::vector<const char*> kWindowStates = {"wsNormal", "wsMinimized", "wsMaximized"};
// Used through SetValue, so an entry here stands for a possible member of a set, not for a single
// value. The same goes for kOutlineOptions and kBorderIcons.
const std::vector<const char*> kFontStyles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const std::vector<const char*> kTextCases = {"tcLowerCase", "tcUpperCase", "tcAsIs"};
const std::vector<const char*> kOutlineOptions = {"ooDrawTreeRoot", "ooDrawFocusRect", "ooStretchBitmaps"};
const std::vector<const char*> kTabStyles = {"tsStandard", "tsOwnerDraw"};
const std::vector<const char*> kBorderIcons = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};

// Maps a class name and a property name to a function that reads the value from a live component.
// The table is filled once by the constructor and only read afterwards. Properties are registered
// at the class that introduces them, and Find lets descendants inherit them.
class PropertyTable {
 public:
  PropertyTable() { AddAll(); }

  // The getter for a property of a registered class or one of its ancestors.
  const Getter* Find(const std::string& className, const std::string& property) const {
    // The search starts at the component's own class and climbs, so an entry nearer to it hides
    // one of the same name further up. TPanel's "Left", for example, is not among the TPanel
    // entries and is found at TControl. A class the registry does not know yields a null pointer.
    for (const vcl::TClassInfo* info = vcl::TClassRegistry::Find(className); info; info = info->Parent()) {
      auto c = table_.find(Lower(info->Name()));
      // A class without entries of its own is skipped, and the climb goes on to its parent.
      if (c == table_.end()) continue;
      auto p = c->second.find(Lower(property));
      // The pointer refers into the table. Map entries stay where they are and nothing is added
      // after construction, so it holds as long as this PropertyTable lives.
      if (p != c->second.end()) return &p->second;
    }
    return nullptr;
  }

 private:
  // Wraps a typed getter so that it can be stored for any TComponent. The class name is the
  // registry's key and C is the C++ type to cast to; they may differ, as for TMainMenu below. Both
  // names are stored in lower case to match Find, and registering the same pair twice would
  // replace the first getter.
  template <class C, class F>
  void Add(const char* cls, const char* property, F get) {
    table_[Lower(cls)][Lower(property)] = [get](vcl::TComponent& c) -> Value {
      C* typed = dynamic_cast<C*>(&c);
      // Reached when the registry's lineage and the C++ type disagree, for instance after an entry
      // is added with the wrong C. It is raised as a script error naming the component.
      if (!typed) throw EScriptError(c.Name() + " is not a " + std::string(typeid(C).name()));
      return get(*typed);
    };
  }

  // The weight of the face the font is drawn with, as the drawing layer reports it.
  static int DrawnWeight(const vcl::TFont& font) {
    // A bitmap of one pixel is enough, since only a drawing context is needed and nothing is
    // drawn. It is declared before the canvas that points to it, so it is destroyed after it.
    gdi::Dib scratch(1, 1);
    vcl::TCanvas canvas(&scratch);
    canvas.SetFont(font);
    // GetTextMetricsA describes the font currently selected into the context, so the font must be
    // set and required before the metrics are read. The usual weights are 400 for normal and 700
    // for bold.
    canvas.RequireFont();
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.Handle(), &tm);
    return static_cast<int>(tm.tmWeight);
  }

  // Registers the properties class by class, from the general to the special. The order has no
  // effect on lookups, because Find follows the registry's lineage. A new property needs one Add
  // line at the class that introduces it, using the Value kind scripts compare with: number,
  // string, identifier, boolean, set or list.
  void AddAll() {
    using namespace vcl;
    // Entries on TComponent are the last resort of a lookup, so they also serve components that
    // are not controls, such as menu items.
    Add<TComponent>("TComponent", "Name", [](TComponent& c) { return Value::OfString(c.Name()); });
    Add<TComponent>("TComponent", "ClassName", [](TComponent& c) { return Value::OfIdent(c.ClassName()); });

    Add<TControl>("TControl", "Left", [](TControl& c) { return Value::Of(c.Left()); });
    Add<TControl>("TControl", "Top", [](TControl& c) { return Value::Of(c.Top()); });
    Add<TControl>("TControl", "Width", [](TControl& c) { return Value::Of(c.Width()); });
    Add<TControl>("TControl", "Height", [](TControl& c) { return Value::Of(c.Height()); });
    Add<TControl>("TControl", "ClientWidth", [](TControl& c) { return Value::Of(c.ClientWidth()); });
    Add<TControl>("TControl", "ClientHeight", [](TControl& c) { return Value::Of(c.ClientHeight()); });
    Add<TControl>("TControl", "Visible", [](TControl& c) { return Value::OfBool(c.Visible()); });
    // Showing is the value Driver::Click and Driver::Drag test before they act; Visible reads the
    // control's own property. A script that wants to know whether a click will be accepted should
    // read Showing.
    Add<TControl>("TControl", "Showing", [](TControl& c) { return Value::OfBool(c.IsShowing()); });
    Add<TControl>("TControl", "Enabled", [](TControl& c) { return Value::OfBool(c.Enabled()); });
    Add<TControl>("TControl", "Align", [](TControl& c) { return Ident(kAligns, c.Align()); });
    // Given by name where there is one, so a control with cursor -11 reads as crHourGlass.
    Add<TControl>("TControl", "Cursor", [](TControl& c) { return Value::OfIdent(CursorName(c.Cursor())); });
    Add<TControl>("TControl", "Color", [](TControl& c) { return ColorValue(c.Color()); });
    Add<TControl>("TControl", "ParentColor", [](TControl& c) { return Value::OfBool(c.ParentColor()); });
    // The dot is simply part of the key: "Font.Name" is looked up as one string, and there is no
    // separate table for fonts.
    Add<TControl>("TControl", "Font.Name", [](TControl& c) { return Value::OfString(c.Font().Name()); });
    Add<TControl>("TControl", "Font.Height", [](TControl& c) { return Value::Of(c.Font().Height()); });
    Add<TControl>("TControl", "Font.Size", [](TControl& c) { return Value::Of(c.Font().Size()); });
    // Measured on the face that was really selected, so it can differ from what Font.Style asks
    // for when the face has no such weight.
    Add<TControl>("TControl", "Font.Weight", [](TControl& c) { return Value::Of(DrawnWeight(c.Font())); });
    Add<TControl>("TControl", "Font.Color", [](TControl& c) { return ColorValue(c.Font().Color()); });
    Add<TControl>("TControl", "Font.Style", [](TControl& c) { return SetValue(c.Font().Style(), kFontStyles); });
    Add<TControl>("TControl", "Font.Charset", [](TControl& c) { return CharsetValue(c.Font().Charset()); });
    Add<TControl>("TControl", "ParentFont", [](TControl& c) { return Value::OfBool(c.ParentFont()); });
    Add<TControl>("TControl", "Ctl3D", [](TControl& c) { return Value::OfBool(c.Ctl3D()); });
    Add<TControl>("TControl", "ParentCtl3D", [](TControl& c) { return Value::OfBool(c.ParentCtl3D()); });
    Add<TControl>("TControl", "Hint", [](TControl& c) { return Value::OfString(c.Hint()); });
    Add<TControl>("TControl", "ShowHint", [](TControl& c) { return Value::OfBool(c.ShowHint()); });
    Add<TControl>("TControl", "ParentShowHint", [](TControl& c) { return Value::OfBool(c.ParentShowHint()); });
    Add<TControl>("TControl", "Caption", [](TControl& c) { return Value::OfString(c.Caption()); });
    Add<TControl>("TControl", "Text", [](TControl& c) { return Value::OfString(c.Text()); });
    Add<TControl>("TControl", "Tag", [](TControl& c) { return Value::Of(c.Tag()); });
    Add<TControl>("TControl", "HelpContext", [](TControl& c) { return Value::Of(c.HelpContext()); });
    // Gives the parent's name as an identifier, or nil without one, which keeps a missing parent
    // from being dereferenced. ActiveControl and Menu of TForm follow the same pattern.
    Add<TControl>("TControl", "Parent",
                  [](TControl& c) { return Value::OfIdent(c.Parent() ? c.Parent()->Name() : "nil"); });

    Add<TWinControl>("TWinControl", "TabOrder", [](TWinControl& c) { return Value::Of(c.TabOrder()); });
    Add<TWinControl>("TWinControl", "TabStop", [](TWinControl& c) { return Value::OfBool(c.TabStop()); });
    Add<TWinControl>("TWinControl", "Focused", [](TWinControl& c) { return Value::OfBool(c.Focused()); });

    Add<TForm>("TForm", "BorderStyle", [](TForm& f) { return Ident(kBorderStyles, f.BorderStyle()); });
    Add<TForm>("TForm", "BorderIcons", [](TForm& f) { return SetValue(f.BorderIcons(), kBorderIcons); });
    Add<TForm>("TForm", "Position", [](TForm& f) { return Ident(kPositions, f.Position()); });
    Add<TForm>("TForm", "WindowState", [](TForm& f) { return Ident(kWindowStates, f.WindowState()); });
    Add<TForm>("TForm", "Active", [](TForm& f) { return Value::OfBool(f.Active()); });
    Add<TForm>("TForm", "WindowEnabled", [](TForm& f) { return Value::OfBool(f.WindowEnabled()); });
    // A plain number, as on TBitBtn below, so a form's result can be compared directly with that
    // of the button that closed it.
    Add<TForm>("TForm", "ModalResult", [](TForm& f) { return Value::Of(f.ModalResult()); });
    Add<TForm>("TForm", "PixelsPerInch", [](TForm& f) { return Value::Of(f.PixelsPerInch()); });
    Add<TForm>("TForm", "ActiveControl",
               [](TForm& f) { return Value::OfIdent(f.ActiveControl() ? f.ActiveControl()->Name() : "nil"); });
    Add<TForm>("TForm", "Menu", [](TForm& f) { return Value::OfIdent(f.Menu() ? f.Menu()->Name() : "nil"); });

    Add<TPanel>("TPanel", "BevelOuter", [](TPanel& p) { return Ident(kBevels, p.BevelOuter()); });
    Add<TPanel>("TPanel", "BevelInner", [](TPanel& p) { return Ident(kBevels, p.BevelInner()); });
    Add<TPanel>("TPanel", "BevelWidth", [](TPanel& p) { return Value::Of(p.BevelWidth()); });
    Add<TPanel>("TPanel", "BorderWidth", [](TPanel& p) { return Value::Of(p.BorderWidth()); });
    Add<TPanel>("TPanel", "Alignment", [](TPanel& p) { return Ident(kAlignments, p.Alignment()); });

    // The scroll box stores a flag rather than a border style, so the two possible answers are
    // spelled out instead of going through kBorderStyles.
    Add<TScrollBox>("TScrollBox", "BorderStyle",
                    [](TScrollBox& s) { return Value::OfIdent(s.BorderSingle() ? "bsSingle" : "bsNone"); });
    // Registers Visible, Position and Range once for each bar, giving keys such as
    // "vertscrollbar.range". The entries go straight into the table, so the class key must be
    // written in lower case here. A wrong component type throws std::bad_cast from the reference
    // cast, not the script error of Add.
    for (auto [prefix, kind] : {std::pair{"HorzScrollBar.", sbHorizontal}, std::pair{"VertScrollBar.", sbVertical}}) {
      // A plain copy for the lambdas to capture, because a structured binding cannot be captured
      // before C++20. It is captured by value, since the getters run long after this loop has
      // ended.
      TScrollBarKind k = kind;
      table_["tscrollbox"][Lower(std::string(prefix) + "Visible")] = [k](TComponent& c) {
        return Value::OfBool(dynamic_cast<TScrollBox&>(c).BarVisible(k));
      };
      table_["tscrollbox"][Lower(std::string(prefix) + "Position")] = [k](TComponent& c) {
        return Value::Of(dynamic_cast<TScrollBox&>(c).Position(k));
      };
      table_["tscrollbox"][Lower(std::string(prefix) + "Range")] = [k](TComponent& c) {
        return Value::Of(dynamic_cast<TScrollBox&>(c).Range(k));
      };
    }

    Add<TImage>("TImage", "AutoSize", [](TImage& i) { return Value::OfBool(i.AutoSize()); });
    Add<TImage>("TImage", "Stretch", [](TImage& i) { return Value::OfBool(i.Stretch()); });
    Add<TImage>("TImage", "Center", [](TImage& i) { return Value::OfBool(i.Center()); });
    Add<TImage>("TImage", "Transparent", [](TImage& i) { return Value::OfBool(i.Transparent()); });
    Add<TImage>("TImage", "Picture.Width", [](TImage& i) { return Value::Of(i.Picture().Width()); });
    Add<TImage>("TImage", "Picture.Height", [](TImage& i) { return Value::Of(i.Picture().Height()); });
    // Reports the class of the loaded graphic, or nil for an empty picture, so a script can tell a
    // missing image from one of the wrong kind.
    Add<TImage>("TImage", "Picture.Graphic", [](TImage& i) {
      return Value::OfIdent(i.Picture().Graphic() ? i.Picture().Graphic()->ClassName() : "nil");
    });

    Add<TLabel>("TLabel", "Alignment", [](TLabel& l) { return Ident(kAlignments, l.Alignment()); });
    Add<TLabel>("TLabel", "AutoSize", [](TLabel& l) { return Value::OfBool(l.AutoSize()); });
    Add<TLabel>("TLabel", "WordWrap", [](TLabel& l) { return Value::OfBool(l.WordWrap()); });
    Add<TLabel>("TLabel", "Transparent", [](TLabel& l) { return Value::OfBool(l.Transparent()); });

    Add<TFileListBox>("TFileListBox", "Directory", [](TFileListBox& f) { return Value::OfString(f.Directory()); });
    Add<TFileListBox>("TFileListBox", "Mask", [](TFileListBox& f) { return Value::OfString(f.Mask()); });
    Add<TFileListBox>("TFileListBox", "FileName", [](TFileListBox& f) { return Value::OfString(f.FileName()); });
    Add<TFileListBox>("TFileListBox", "ItemIndex", [](TFileListBox& f) { return Value::Of(f.ItemIndex()); });
    // Items lists the rows in the order that Select counts them, so an index into this list is the
    // row number for a select command. TopIndex and ItemHeight are also what Select uses to decide
    // whether a row is in view.
    Add<TFileListBox>("TFileListBox", "Items", [](TFileListBox& f) { return Value::OfList(f.Items()); });
    Add<TFileListBox>("TFileListBox", "Items.Count", [](TFileListBox& f) { return Value::Of(f.Count()); });
    Add<TFileListBox>("TFileListBox", "ItemHeight", [](TFileListBox& f) { return Value::Of(f.ItemHeight()); });
    Add<TFileListBox>("TFileListBox", "TopIndex", [](TFileListBox& f) { return Value::Of(f.TopIndex()); });

    Add<TDirectoryOutline>("TDirectoryOutline", "Drive", [](TDirectoryOutline& d) {
      // A zero drive letter becomes an empty string; without the test the result would be a string
      // holding one NUL character.
      return Value::OfString(d.Drive() ? std::string(1, d.Drive()) : std::string());
    });
    Add<TDirectoryOutline>("TDirectoryOutline", "Directory",
                           [](TDirectoryOutline& d) { return Value::OfString(d.Directory()); });
    Add<TDirectoryOutline>("TDirectoryOutline", "TextCase",
                           [](TDirectoryOutline& d) { return Ident(kTextCases, d.TextCase()); });
    Add<TDirectoryOutline>("TDirectoryOutline", "ItemHeight",
                           [](TDirectoryOutline& d) { return Value::Of(d.ItemHeight()); });
    Add<TDirectoryOutline>("TDirectoryOutline", "Options",
                           [](TDirectoryOutline& d) { return SetValue(d.Options(), kOutlineOptions); });
    // The rows in view order, each as its full path; an expanded node ends in "-", a
    // collapsed one with known children in "+".
    Add<TDirectoryOutline>("TDirectoryOutline", "Items", [](TDirectoryOutline& d) {
      std::vector<std::string> rows;
      // Expanded is tested first, so an open node gets "-" even if it has no children. A closed
      // node without known children gets no mark. The mark is separated by a space and is part of
      // the row's text, so comparisons must include it.
      for (const TOutlineNode* n : d.VisibleRows())
        rows.push_back(n->FullPath() + (n->Expanded() ? " -" : n->HasItems() ? " +" : ""));
      return Value::OfList(rows);
    });
    Add<TDirectoryOutline>("TDirectoryOutline", "Selected", [](TDirectoryOutline& d) {
      // With nothing selected this is the empty string, not nil, because a path is compared as a
      // string.
      return Value::OfString(d.Selected() ? d.Selected()->FullPath() : std::string());
    });
    Add<TDirectoryOutline>("TDirectoryOutline", "Selected.Expanded", [](TDirectoryOutline& d) {
      // False covers both a collapsed node and no selection at all; reading Selected as well tells
      // the two apart.
      return Value::OfBool(d.Selected() && d.Selected()->Expanded());
    });

    Add<THeader>("THeader", "Sections", [](THeader& h) {
      std::vector<std::string> s;
      for (int i = 0; i < h.SectionCount(); ++i) s.push_back(h.Caption(i));
      return Value::OfList(s);
    });
    Add<THeader>("THeader", "SectionWidths", [](THeader& h) {
      std::vector<std::string> s;
      // Widths are turned into text because a list value is built from strings. Entry i belongs to
      // entry i of Sections.
      for (int i = 0; i < h.SectionCount(); ++i) s.push_back(std::to_string(h.SectionWidth(i)));
      return Value::OfList(s);
    });
    Add<THeader>("THeader", "AllowResize", [](THeader& h) { return Value::OfBool(h.AllowResize()); });
    Add<THeader>("THeader", "BorderStyle", [](THeader& h) { return Ident(kBorderStyles, h.BorderStyle()); });

    // Lists all tabs, including those scrolled out of view, in index order. TabWidths below covers
    // only the visible ones and can therefore be shorter.
    Add<TTabSet>("TTabSet", "Tabs", [](TTabSet& t) {
      std::vector<std::string> s;
      for (int i = 0; i < t.TabCount(); ++i) s.push_back(t.TabCaption(i));
      return Value::OfList(s);
    });
    Add<TTabSet>("TTabSet", "TabIndex", [](TTabSet& t) { return Value::Of(t.TabIndex()); });
    // FirstIndex, ArrowsShown and AutoScroll belong together when checking scrolling: a tab that
    // has moved out of view cannot be chosen by a select command until it is back.
    Add<TTabSet>("TTabSet", "FirstIndex", [](TTabSet& t) { return Value::Of(t.FirstIndex()); });
    Add<TTabSet>("TTabSet", "Style", [](TTabSet& t) { return Ident(kTabStyles, t.Style()); });
    Add<TTabSet>("TTabSet", "TabHeight", [](TTabSet& t) { return Value::Of(t.TabHeight()); });
    Add<TTabSet>("TTabSet", "StartMargin", [](TTabSet& t) { return Value::Of(t.StartMargin()); });
    Add<TTabSet>("TTabSet", "EndMargin", [](TTabSet& t) { return Value::Of(t.EndMargin()); });
    Add<TTabSet>("TTabSet", "SelectedColor", [](TTabSet& t) { return ColorValue(t.SelectedColor()); });
    Add<TTabSet>("TTabSet", "UnselectedColor", [](TTabSet& t) { return ColorValue(t.UnselectedColor()); });
    Add<TTabSet>("TTabSet", "BackgroundColor", [](TTabSet& t) { return ColorValue(t.BackgroundColor()); });
    Add<TTabSet>("TTabSet", "DitherBackground", [](TTabSet& t) { return Value::OfBool(t.DitherBackground()); });
    Add<TTabSet>("TTabSet", "AutoScroll", [](TTabSet& t) { return Value::OfBool(t.AutoScroll()); });
    Add<TTabSet>("TTabSet", "ArrowsShown", [](TTabSet& t) { return Value::OfBool(t.ArrowsShown()); });
    // The width each visible tab takes, in order.
    Add<TTabSet>("TTabSet", "TabWidths", [](TTabSet& t) {
      std::vector<std::string> s;
      // The width is that of the same rectangle whose middle Select clicks.
      for (const auto& place : t.VisibleTabs()) s.push_back(std::to_string(place.rect.Width()));
      return Value::OfList(s);
    });

    // The caption as stored, with its ampersands, whereas the menu command compares captions
    // without them. An expectation on Caption therefore has to include them.
    Add<TMenuItem>("TMenuItem", "Caption", [](TMenuItem& m) { return Value::OfString(m.Caption()); });
    Add<TMenuItem>("TMenuItem", "Checked", [](TMenuItem& m) { return Value::OfBool(m.Checked()); });
    Add<TMenuItem>("TMenuItem", "Enabled", [](TMenuItem& m) { return Value::OfBool(m.Enabled()); });
    Add<TMenuItem>("TMenuItem", "Visible", [](TMenuItem& m) { return Value::OfBool(m.Visible()); });
    // The raw number; ShortCutText gives the same value in readable form and is easier to compare
    // in a script.
    Add<TMenuItem>("TMenuItem", "ShortCut", [](TMenuItem& m) { return Value::Of(m.ShortCut()); });
    Add<TMenuItem>("TMenuItem", "ShortCutText",
                   [](TMenuItem& m) { return Value::OfString(ShortCutToText(m.ShortCut())); });
    Add<TMenuItem>("TMenuItem", "RadioItem", [](TMenuItem& m) { return Value::OfBool(m.RadioItem()); });
    Add<TMenuItem>("TMenuItem", "GroupIndex", [](TMenuItem& m) { return Value::Of(m.GroupIndex()); });
    Add<TMenuItem>("TMenuItem", "HelpContext", [](TMenuItem& m) { return Value::Of(m.HelpContext()); });
    Add<TMenuItem>("TMenuItem", "Items", [](TMenuItem& m) {
      std::vector<std::string> s;
      // Only the direct children are listed. To see a submenu, read Items of the item that holds
      // it.
      for (int i = 0; i < m.Count(); ++i) s.push_back(m.Items(i)->Caption());
      return Value::OfList(s);
    });
    // Registered for TMainMenu but cast to TMenu, the type the getter works with. The root item is
    // not shown itself; its children are the titles on the bar, the same ones Driver::Menu
    // searches first.
    Add<TMenu>("TMainMenu", "Items", [](TMenu& m) {
      std::vector<std::string> s;
      for (int i = 0; i < m.Items()->Count(); ++i) s.push_back(m.Items()->Items(i)->Caption());
      return Value::OfList(s);
    });

    // Both must run inside the constructor like the rest, because the table is not changed after
    // that.
    AddButtons();
    AddHelp();
  }

  void AddButtons();
  void AddHelp();

  // Lower-case class name, then lower-case property name. Because both levels are keyed in lower
  // case, scripts may write either name in any case.
  std::map<std::string, std::map<std::string, Getter>> table_;
};

}  // namespace drive

namespace drive {

// Adds the entries of the two button classes. They are registered separately, so properties such
// as Glyph.Width appear once for each class. What they inherit, such as Caption or Enabled, is
// found at TControl if the registry's lineage leads there.
inline void PropertyTable::AddButtons() {
  using namespace vcl;
  Add<TSpeedButton>("TSpeedButton", "Down", [](TSpeedButton& b) { return Value::OfBool(b.Down()); });
  Add<TSpeedButton>("TSpeedButton", "GroupIndex", [](TSpeedButton& b) { return Value::Of(b.GroupIndex()); });
  Add<TSpeedButton>("TSpeedButton", "AllowAllUp", [](TSpeedButton& b) { return Value::OfBool(b.AllowAllUp()); });
  Add<TSpeedButton>("TSpeedButton", "Flat", [](TSpeedButton& b) { return Value::OfBool(b.Flat()); });
  // The cast makes sure the count is reported as a number, whatever integer type the button keeps
  // it in.
  Add<TSpeedButton>("TSpeedButton", "NumGlyphs",
                    [](TSpeedButton& b) { return Value::Of(static_cast<int>(b.NumGlyphs())); });
  Add<TSpeedButton>("TSpeedButton", "Glyph.Width", [](TSpeedButton& b) { return Value::Of(b.Glyph().Width()); });
  Add<TSpeedButton>("TSpeedButton", "Glyph.Height", [](TSpeedButton& b) { return Value::Of(b.Glyph().Height()); });
  // Static because the getter runs after this function has returned, and because a lambda without
  // captures can then use it. The position is the Kind value: 1 gives bkOK, and a value past 10 is
  // reported as digits by Ident.
  static const std::vector<const char*> kinds = {"bkCustom", "bkOK",    "bkCancel", "bkHelp",   "bkYes", "bkNo",
                                                 "bkClose",  "bkAbort", "bkRetry",  "bkIgnore", "bkAll"};
  Add<TBitBtn>("TBitBtn", "Kind", [](TBitBtn& b) { return Ident(kinds, b.Kind()); });
  Add<TBitBtn>("TBitBtn", "Default", [](TBitBtn& b) { return Value::OfBool(b.Default()); });
  Add<TBitBtn>("TBitBtn", "Cancel", [](TBitBtn& b) { return Value::OfBool(b.Cancel()); });
  // Can be read without pressing the button, so a script can check beforehand what a dialog would
  // return.
  Add<TBitBtn>("TBitBtn", "ModalResult", [](TBitBtn& b) { return Value::Of(b.ModalResult()); });
  Add<TBitBtn>("TBitBtn", "Margin", [](TBitBtn& b) { return Value::Of(b.Margin()); });
  Add<TBitBtn>("TBitBtn", "Spacing", [](TBitBtn& b) { return Value::Of(b.Spacing()); });
  Add<TBitBtn>("TBitBtn", "Glyph.Width", [](TBitBtn& b) { return Value::Of(b.Glyph().Width()); });
  Add<TBitBtn>("TBitBtn", "Glyph.Height", [](TBitBtn& b) { return Value::Of(b.Glyph().Height()); });
}

}  // namespace drive

namespace drive {

// Adds the help view's own properties, so scripts can check which topic is open, which link has
// the focus and how far the text is scrolled. Topic gives the title only, not the text of the
// topic.
inline void PropertyTable::AddHelp() {
  using help::THelpView;
  Add<THelpView>("THelpView", "Topic", [](THelpView& v) { return Value::OfString(v.Topic().title); });
  Add<THelpView>("THelpView", "FocusedLink", [](THelpView& v) { return Value::OfString(v.FocusedTarget()); });
  Add<THelpView>("THelpView", "LinkCount", [](THelpView& v) { return Value::Of(v.LinkCount()); });
  Add<THelpView>("THelpView", "ScrollPos", [](THelpView& v) { return Value::Of(v.ScrollPos()); });
}

}  // namespace drive
