// TMainWnd: the main window, its handlers and the Open command's error text.
#pragma once

#include <string>

#include "vcl/Forms.h"

namespace vcl {
class TPanel;
class TMainMenu;
class TMenuItem;
class TTabSet;
class TSpeedButton;
class TImage;
class TScrollBox;
class TFileListBox;
class THeader;
class TDirectoryOutline;
class TCanvas;
}  // namespace vcl

// The form's public face, matched by name to its resource: MainWndClass.cpp registers the
// component pointers and event handlers declared here under their own names, and TClassInfo ties
// them to MainWnd.dfm. A rename, an added component or a changed handler signature therefore has
// to be carried through to that registration. The two private methods are helpers for the handlers
// and are not registered.
class TMainWnd : public vcl::TForm {
 public:
  explicit TMainWnd(vcl::TComponent* AOwner);

  // The component pointers start null and this header gives them no other value, so code that runs
  // before the form's description has been applied must not follow them.
  vcl::TPanel* StatusBar = nullptr;
  vcl::TMainMenu* MainMenu1 = nullptr;
  vcl::TMenuItem* MnuFile = nullptr;
  vcl::TMenuItem* MnuFileExit = nullptr;
  vcl::TMenuItem* MnuOptions = nullptr;
  vcl::TMenuItem* MnuHelp = nullptr;
  vcl::TMenuItem* MnuHelpAbout = nullptr;
  vcl::TTabSet* DriveTabs = nullptr;
  vcl::TPanel* ToolBar = nullptr;
  vcl::TSpeedButton* BtnExit = nullptr;
  vcl::TSpeedButton* BtnHelp = nullptr;
  vcl::TMenuItem* MnuOptZoom = nullptr;
  vcl::TSpeedButton* BtnZoom = nullptr;
  vcl::TImage* ImgFloppyDisk = nullptr;
  vcl::TImage* ImgFixedDisk = nullptr;
  vcl::TImage* ImgNetworkDisk = nullptr;
  vcl::TMenuItem* MnuOptToolbar = nullptr;
  vcl::TMenuItem* MnuOptSizebar = nullptr;
  vcl::TMenuItem* N2 = nullptr;
  vcl::TSpeedButton* BtnToolbar = nullptr;
  vcl::TSpeedButton* BtnSizebar = nullptr;
  vcl::TMenuItem* MnuFileOpen = nullptr;
  vcl::TMenuItem* MnuOptIcons = nullptr;
  vcl::TMenuItem* MnuOptBitmaps = nullptr;
  vcl::TMenuItem* MnuOptMetafiles = nullptr;
  vcl::TMenuItem* N4 = nullptr;
  vcl::TSpeedButton* BtnOpen = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TScrollBox* ImageScrollBox = nullptr;
  vcl::TFileListBox* FileList = nullptr;
  vcl::THeader* SizeBar = nullptr;
  vcl::TImage* Image = nullptr;
  vcl::TDirectoryOutline* DirList = nullptr;
  vcl::TMenuItem* MnuHelpIndex = nullptr;
  vcl::TMenuItem* MnuHelpMenu = nullptr;
  vcl::TMenuItem* MnuHelpToolbar = nullptr;
  vcl::TMenuItem* MnuHelpSelect = nullptr;
  vcl::TMenuItem* N1 = nullptr;
  vcl::TMenuItem* N3 = nullptr;
  vcl::TImage* ImgCDROM = nullptr;
  vcl::TImage* ImgUnknownDisk = nullptr;
  vcl::TImage* ImgRAMDisk = nullptr;

  // The handlers are public because the registration takes their addresses from outside the class.
  void FormCreate(vcl::TObject* Sender);
  void FormDestroy(vcl::TObject* Sender);
  void MnuFileExitClick(vcl::TObject* Sender);
  void MnuHelpAboutClick(vcl::TObject* Sender);
  void MnuOptToolbarClick(vcl::TObject* Sender);
  void MnuOptSizebarClick(vcl::TObject* Sender);
  void SetFileType(vcl::TObject* Sender);
  void MnuOptZoomClick(vcl::TObject* Sender);
  void FileListChange(vcl::TObject* Sender);
  void DirListChange(vcl::TObject* Sender);
  void SizeBarSized(vcl::TObject* Sender, int ASection, int AWidth);
  // AllowChange is a reference, and the registered wrapper forwards it as one, so a value written
  // here reaches the code that raised the event.
  void DriveTabsChange(vcl::TObject* Sender, int NewTab, bool& AllowChange);
  void DriveTabsMeasureTab(vcl::TObject* Sender, int Index, int& TabWidth);
  void DriveTabsDrawTab(vcl::TObject* Sender, vcl::TCanvas* TabCanvas, vcl::TRect R, int Index, bool Selected);
  void FileListDblClick(vcl::TObject* Sender);
  // Key is passed by reference too, so a handler can change the character its caller goes on with.
  void FileListKeyPress(vcl::TObject* Sender, char& Key);
  void MnuHelpClick(vcl::TObject* Sender);

 private:
  void UpdateStatusBar();
  void ShowPicture();
};

extern TMainWnd* MainWnd;

// The text of the Open command's error dialog for a failed shell result (at most 32).
void ShellErrorText(int result, std::string& text);
