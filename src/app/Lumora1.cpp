// TAboutBox: the word-size line, the contact lines' look, and handing them to the shell.
#include "app/Lumora1.h"

#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Font.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/MsgBox.h"
#include "vcl/Panel.h"
#include "win/WinShell.h"

using namespace vcl;

// Fills in the parts of the About box that are set at run time and opens its two contact lines
// through the shell. The registration at the end ties the fields and handlers to AboutBox.dfm by
// name, so FormCreate can use the labels only once that description has supplied them. The click
// handlers read the label captions at the moment of the click, so the text on show is also the
// target opened.
TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {}

void TAboutBox::FormCreate(TObject* Sender) {
  Targetversion->SetCaption("(32 bit version)");
  Email->Font().SetColor(clBlue);
  // Adds the underline to the styles already there, so a bold label stays bold.
  Email->Font().SetStyle(Email->Font().Style() + TFontStyles{fsUnderline});
  URL->Font().SetColor(clBlue);
  URL->Font().SetStyle(URL->Font().Style() + TFontStyles{fsUnderline});
}

void TAboutBox::EmailClick(TObject* Sender) {
  const std::string address = "mailto:" + Email->Caption() + "?subject=About Lumora v2.1";
  // ShellExecuteA returns a number dressed as a handle: above 32 means success, 32 or less is an
  // error code.
  if (reinterpret_cast<INT_PTR>(
          ShellExecuteA(GetDesktopWindow(), nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    vcl::MessageBox("failed to create e-mail", Application->Title(), MB_OK);
}

void TAboutBox::URLClick(TObject* Sender) {
  const std::string url = URL->Caption();
  if (reinterpret_cast<INT_PTR>(
          ShellExecuteA(GetDesktopWindow(), nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    vcl::MessageBox("failed to launch web browser", Application->Title(), MB_OK);
}

namespace {

// The lambda runs during static initialisation, for its side effect; the bool only gives it
// something to initialise.
const bool registered = [] {
  TClassRegistry::Register<TAboutBox>("TAboutBox", "TForm")
      .SetResourceName("AboutBox.dfm")
      .Member("Panel1", &TAboutBox::Panel1)
      .Member("OKButton", &TAboutBox::OKButton)
      .Member("ProgramIcon", &TAboutBox::ProgramIcon)
      .Member("ProductName", &TAboutBox::ProductName)
      .Member("Copyright", &TAboutBox::Copyright)
      .Member("Comments1", &TAboutBox::Comments1)
      .Member("Comments2", &TAboutBox::Comments2)
      .Member("Targetversion", &TAboutBox::Targetversion)
      .Member("Email", &TAboutBox::Email)
      .Member("URL", &TAboutBox::URL)
      .Method("FormCreate", &TAboutBox::FormCreate)
      .Method("EmailClick", &TAboutBox::EmailClick)
      .Method("URLClick", &TAboutBox::URLClick);
  return true;
}();

}  // namespace
