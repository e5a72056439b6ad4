// Registration of the library's base classes and forms: their published properties and events.
#include <cctype>

#include "vcl/ClassRegistry.h"
#include "vcl/Controls.h"
#include "vcl/Font.h"
#include "vcl/Forms.h"

namespace vcl {

namespace {

// Fills the class registry, during static initialisation, with the properties and events that the
// base classes and forms accept from a description. Each entry pairs a published name with a
// setter or event member, and the helpers here turn names or numbers into colours, cursors,
// character sets and fonts. The name tables stand above the registering initialiser because
// objects in one source file are initialised from top to bottom, and that initialiser reads some
// of them at once.
TColor ColorValue(const TPropValue& v) {
  // A number is taken as the colour itself, with no range check.
  if (v.kind == TPropValue::Integer) return static_cast<TColor>(v.integer);
  TColor color;
  // The kind is tested first, so the text is looked up only for an identifier; color is read only
  // when the lookup succeeded.
  if (v.kind == TPropValue::Ident && IdentToColor(v.text, color)) return color;
  // Reached by an unknown colour name as well as by a value of another kind, such as a string.
  throw EPropertyError("invalid colour " + v.Describe());
}

// Names accepted for Cursor. A new cursor constant needs an entry here before a description can
// use its name; until then it can be given only as a number.
const std::vector<TEnumName> kCursors = {{"crDefault", crDefault},
                                         {"crNone", crNone},
                                         {"crArrow", crArrow},
                                         {"crCross", crCross},
                                         {"crIBeam", crIBeam},
                                         {"crSize", crSize},
                                         {"crSizeNESW", crSizeNESW},
                                         {"crSizeNS", crSizeNS},
                                         {"crSizeNWSE", crSizeNWSE},
                                         {"crSizeWE", crSizeWE},
                                         {"crUpArrow", crUpArrow},
                                         {"crHourGlass", crHourGlass},
                                         {"crDrag", crDrag},
                                         {"crNoDrop", crNoDrop},
                                         {"crHSplit", crHSplit},
                                         {"crVSplit", crVSplit},
                                         {"crMultiDrag", crMultiDrag},
                                         {"crSQLWait", crSQLWait},
                                         {"crNo", crNo},
                                         {"crAppStart", crAppStart},
                                         {"crHelp", crHelp},
                                         {"crHandPoint", crHandPoint}};

// Only these four sets can be given by name. Another one has to be written as its number, which
// Font.Charset accepts from 0 to 255.
const std::vector<TEnumName> kCharsets = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}};

// Roles a description may give a control whose class does not tell it.
const std::vector<TEnumName> kAccRoles = {
    {"arPanel", static_cast<int>(TAccRole::Panel)},         {"arToolBar", static_cast<int>(TAccRole::ToolBar)},
    {"arStatusBar", static_cast<int>(TAccRole::StatusBar)}, {"arLabel", static_cast<int>(TAccRole::Label)},
    {"arImage", static_cast<int>(TAccRole::Image)},         {"arScrollPane", static_cast<int>(TAccRole::ScrollPane)}};

// Read while the registration below runs, so it must stay above it.
const std::vector<TEnumName> kAligns = {{"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
                                        {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};

// Font.Name, Font.Height ... of any control.
void RegisterFont(TClassInfo& info) {
  // Returns a reference, so the setters act on the control's own font and not on a copy. The
  // lambda captures nothing and each property keeps its own copy, so it remains usable after
  // RegisterFont has returned.
  auto font = [](TComponent& c) -> TFont& { return TClassInfo::Cast<TControl>(c).Font(); };
  info.Property("Font.Name",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) { font(c).SetName(TClassInfo::AsString(v)); })
      .Property("Font.Height",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) { font(c).SetHeight(TClassInfo::AsInt(v)); })
      .Property("Font.Size",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) { font(c).SetSize(TClassInfo::AsInt(v)); })
      .Property("Font.Color",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) { font(c).SetColor(ColorValue(v)); })
      .Property("Font.Style",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) {
                  // The names in the set are gathered into one bit mask and the style is replaced
                  // as a whole: a description listing only fsItalic also turns bold off.
                  font(c).SetStyle(TFontStyles::FromBits(TClassInfo::AsSetBits(v, {{"fsBold", fsBold},
                                                                                   {"fsItalic", fsItalic},
                                                                                   {"fsUnderline", fsUnderline},
                                                                                   {"fsStrikeOut", fsStrikeOut}})));
                })
      .Property("Font.Charset",
                [font](TComponent& c, const TPropValue& v, TLoadContext&) {
                  // A number bypasses the name table, so the range test below is what limits it:
                  // 204 is accepted, while 256 and -1 throw.
                  int value = v.kind == TPropValue::Integer ? TClassInfo::AsInt(v) : TClassInfo::AsEnum(v, kCharsets);
                  if (value < 0 || value > 255) throw EPropertyError("invalid character set " + v.Describe());
                  // The cast comes after the range test, so the value that reaches the font is the
                  // one that was written.
                  font(c).SetCharset(static_cast<TFontCharset>(value));
                })
      .Property("Font.Pitch", [font](TComponent& c, const TPropValue& v, TLoadContext&) {
        // Unlike the character set, the pitch has no branch for numbers; every value goes through
        // the name table.
        font(c).SetPitch(static_cast<TFontPitch>(
            TClassInfo::AsEnum(v, {{"fpDefault", fpDefault}, {"fpVariable", fpVariable}, {"fpFixed", fpFixed}})));
      });
}

// The constant exists for the side effect of its initialiser, which runs once at start-up. Base
// classes are registered before the classes that name them as parent; keep that order when adding
// one.
const bool registered = [] {
  // Tag is converted here but not stored. TControl registers a Tag of its own below, with a setter
  // that receives the value.
  TClassRegistry::RegisterAbstract("TComponent", "")
      .Property("Tag", [](TComponent&, const TPropValue& v, TLoadContext&) { TClassInfo::AsInt(v); });

  // The reference is kept because RegisterFont adds the Font entries to this same class after the
  // chain of calls ends.
  TClassInfo& control = TClassRegistry::RegisterAbstract("TControl", "TComponent");
  // Position and size are separate entries, each calling its own setter, so a description that
  // gives all four makes four calls. ClientWidth and ClientHeight are further setters beside Width
  // and Height.
  control.Int<TControl>("Left", &TControl::SetLeft)
      .Int<TControl>("Top", &TControl::SetTop)
      .Int<TControl>("Width", &TControl::SetWidth)
      .Int<TControl>("Height", &TControl::SetHeight)
      .Int<TControl>("ClientWidth", &TControl::SetClientWidth)
      .Int<TControl>("ClientHeight", &TControl::SetClientHeight)
      .Bool<TControl>("Visible", &TControl::SetVisible)
      .Bool<TControl>("Enabled", &TControl::SetEnabled)
      .Enum<TControl>("Align", &TControl::SetAlign, kAligns)
      .Property("Cursor",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  // A number goes to SetCursor as it is, so a cursor outside the table can still
                  // be chosen; a name must be one of kCursors.
                  TClassInfo::Cast<TControl>(c).SetCursor(
                      v.kind == TPropValue::Integer ? TClassInfo::AsInt(v) : TClassInfo::AsEnum(v, kCursors));
                })
      .Property("Color", [](TComponent& c, const TPropValue& v,
                            TLoadContext&) { TClassInfo::Cast<TControl>(c).SetColor(ColorValue(v)); })
      .Bool<TControl>("ParentColor", &TControl::SetParentColor)
      .Bool<TControl>("ParentFont", &TControl::SetParentFont)
      .Bool<TControl>("Ctl3D", &TControl::SetCtl3D)
      .Bool<TControl>("ParentCtl3D", &TControl::SetParentCtl3D)
      .Str<TControl>("Hint", &TControl::SetHint)
      .Bool<TControl>("ShowHint", &TControl::SetShowHint)
      .Bool<TControl>("ParentShowHint", &TControl::SetParentShowHint)
      .Str<TControl>("Caption", &TControl::SetCaption)
      .Str<TControl>("Text", &TControl::SetText)
      .Int<TControl>("Tag", &TControl::SetTag)
      .Int<TControl>("HelpContext", &TControl::SetHelpContext)
      .Str<TControl>("AccessibleName", &TControl::SetAccessibleName)
      .Enum<TControl>("AccessibleRole", &TControl::SetAccessibleRole, kAccRoles)
      .Evt<TControl>("OnClick", &TControl::OnClick)
      .Evt<TControl>("OnDblClick", &TControl::OnDblClick)
      .Evt<TControl>("OnMouseDown", &TControl::OnMouseDown)
      .Evt<TControl>("OnMouseUp", &TControl::OnMouseUp)
      .Evt<TControl>("OnMouseMove", &TControl::OnMouseMove)
      .Evt<TControl>("OnResize", &TControl::OnResize);
  // Registered on TControl rather than on single controls, since the font is reached through a
  // cast to TControl.
  RegisterFont(control);

  // Tab order, keyboard and focus entries start at this level; TControl has only the mouse, click
  // and resize events.
  TClassRegistry::RegisterAbstract("TWinControl", "TControl")
      .Int<TWinControl>("TabOrder", &TWinControl::SetTabOrder)
      .Bool<TWinControl>("TabStop", &TWinControl::SetTabStop)
      .Evt<TWinControl>("OnKeyDown", &TWinControl::OnKeyDown)
      .Evt<TWinControl>("OnKeyUp", &TWinControl::OnKeyUp)
      .Evt<TWinControl>("OnKeyPress", &TWinControl::OnKeyPress)
      .Evt<TWinControl>("OnEnter", &TWinControl::OnEnter)
      .Evt<TWinControl>("OnExit", &TWinControl::OnExit);
  // These two add no entries of their own. They put the class names into the registry with their
  // parents, so that the chain up to TControl has no gap.
  TClassRegistry::RegisterAbstract("TGraphicControl", "TControl");
  TClassRegistry::RegisterAbstract("TCustomControl", "TWinControl");

  // A form adds its window settings and life-cycle events to what TWinControl registers.
  // BorderIcons is a set, so several names may be given together, while BorderStyle, Position and
  // WindowState take one name each. Menu and ActiveControl refer to other components, and their
  // template arguments give the type each setter expects: any TComponent for the menu, but a
  // TWinControl for the active control.
  TClassRegistry::RegisterAbstract("TForm", "TWinControl")
      .Enum<TForm>("BorderStyle", &TForm::SetBorderStyle,
                   {{"bsNone", bsNone},
                    {"bsSingle", bsSingle},
                    {"bsSizeable", bsSizeable},
                    {"bsDialog", bsDialog},
                    {"bsToolWindow", bsToolWindow},
                    {"bsSizeToolWin", bsSizeToolWin}})
      .SetOf<TForm>(
          "BorderIcons", &TForm::SetBorderIcons,
          {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}})
      .Enum<TForm>("Position", &TForm::SetPosition,
                   {{"poDesigned", poDesigned},
                    {"poDefault", poDefault},
                    {"poDefaultPosOnly", poDefaultPosOnly},
                    {"poDefaultSizeOnly", poDefaultSizeOnly},
                    {"poScreenCenter", poScreenCenter}})
      .Enum<TForm>("WindowState", &TForm::SetWindowState,
                   {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}})
      .Ref<TForm, TComponent>("Menu", &TForm::SetMenu)
      .Ref<TForm, TWinControl>("ActiveControl", &TForm::SetActiveControl)
      .Bool<TForm>("Scaled", &TForm::SetScaled)
      .Int<TForm>("PixelsPerInch", &TForm::SetPixelsPerInch)
      .Int<TForm>("TextHeight", &TForm::SetTextHeight)
      .Evt<TForm>("OnCreate", &TForm::OnCreate)
      .Evt<TForm>("OnDestroy", &TForm::OnDestroy)
      .Evt<TForm>("OnClose", &TForm::OnClose)
      .Evt<TForm>("OnCloseQuery", &TForm::OnCloseQuery)
      .Evt<TForm>("OnShow", &TForm::OnShow)
      .Evt<TForm>("OnHide", &TForm::OnHide)
      .Evt<TForm>("OnActivate", &TForm::OnActivate)
      .Evt<TForm>("OnDeactivate", &TForm::OnDeactivate);
  // The value itself carries no information; it only gives the constant something to hold.
  return true;
}();

}  // namespace

}  // namespace vcl
