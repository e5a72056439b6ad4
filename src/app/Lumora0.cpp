// TMainWnd: start and end of the main window, the commands, browsing, the picture pane and the status bar.
#include "app/Lumora0.h"

#include "app/Lumora1.h"
#include "rtl/Strings.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ClassRegistry.h"
#include "vcl/FileCtrl.h"
#include "vcl/Header.h"
#include "vcl/Image.h"
#include "vcl/MenusMain.h"
#include "vcl/MsgBox.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/Panel.h"
#include "vcl/Picture.h"
#include "vcl/Screen.h"
#include "vcl/ScrollBox.h"
#include "vcl/TabSet.h"
#include "win/DriveTable.h"
#include "win/WinHelp.h"
#include "win/WinShell.h"

using namespace vcl;

// Fills the drive tabs at creation, then passes each choice down a chain: a drive tab sets the
// drive of the directory list, a directory change points the file list at the new folder, and a
// file change refreshes the status bar and the picture. The controls themselves hold the state, so
// the handlers read selection, visibility and stretch back from them. The tabs carry pointers to
// pictures owned by image controls, which the measuring and drawing handlers use.
TMainWnd* MainWnd = nullptr;

namespace {

// The hourglass for the length of a scope. The reset always goes to crDefault, never to
// the shape before, and happens before a failure travels on to the error display.
class TScreenBusy {
 public:
  TScreenBusy() { Screen->SetCursor(crHourGlass); }
  ~TScreenBusy() { Screen->SetCursor(crDefault); }
};

// The same for a single form's cursor; it keeps a reference, so the form must outlive the scope.
class TWindowBusy {
 public:
  explicit TWindowBusy(TForm& form) : form_(form) { form_.SetCursor(crHourGlass); }
  ~TWindowBusy() { form_.SetCursor(crDefault); }

 private:
  TForm& form_;
};

// Every tab must have been added with a TPicture, as FormCreate does: the cast throws on another
// type, and a null object must not get here.
TPicture& TabPicture(TTabSet& tabs, int index) { return dynamic_cast<TPicture&>(*tabs.TabObject(index)); }

}  // namespace

TMainWnd::TMainWnd(TComponent* AOwner) : TForm(AOwner) {}

void TMainWnd::FormCreate(TObject* Sender) {
  TWindowBusy busy(*this);
  // Tab indexes are not letter numbers: with only a, c and d present, c gets index 1. That is why
  // later handlers find the drive by the tab's caption.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string root{letter, ':', '\\'};
    TImage* holder = nullptr;
    switch (GetDriveTypeA(root.c_str())) {
      case DRIVE_UNKNOWN: holder = ImgUnknownDisk; break;
      case DRIVE_REMOVABLE: holder = ImgFloppyDisk; break;
      case DRIVE_FIXED: holder = ImgFixedDisk; break;
      case DRIVE_REMOTE: holder = ImgNetworkDisk; break;
      case DRIVE_CDROM: holder = ImgCDROM; break;
      case DRIVE_RAMDISK: holder = ImgRAMDisk; break;
      default: break;
    }
    // A letter without a drive has no holder and gets no tab.
    if (!holder) continue;
    // The tab receives the address of the image control's picture, not a copy, so those controls
    // must live as long as the tabs.
    int index = DriveTabs->AddTab(std::string(1, letter), &holder->Picture());
    if (rtl::UpCase(letter) == rtl::UpCase(DirList->Drive())) DriveTabs->SetTabIndex(index);
  }
  SizeBar->SetSectionWidth(0, DirList->Width());
  SizeBar->SetSectionWidth(1, FileList->Width());
  UpdateStatusBar();
}

// Tells WinHelp that this program no longer needs it, so that it can close its help window.
void TMainWnd::FormDestroy(TObject* Sender) { Application->HelpCommand(HELP_QUIT, 0); }

void TMainWnd::MnuFileExitClick(TObject* Sender) { Close(); }

void TMainWnd::MnuHelpAboutClick(TObject* Sender) { AboutBox->ShowModal(); }

void TMainWnd::MnuOptToolbarClick(TObject* Sender) {
  // Visibility is flipped first and then read back, so the menu check and the button agree with
  // the bar whichever of them was clicked.
  ToolBar->SetVisible(!ToolBar->Visible());
  MnuOptToolbar->SetChecked(ToolBar->Visible());
  BtnToolbar->SetDown(ToolBar->Visible());
}

void TMainWnd::MnuOptSizebarClick(TObject* Sender) {
  SizeBar->SetVisible(!SizeBar->Visible());
  MnuOptSizebar->SetChecked(SizeBar->Visible());
  BtnSizebar->SetDown(SizeBar->Visible());
}

// Flips the check of the item that sent the event, then rebuilds the mask from all three checks.
// With all of them on it becomes "*.ico;*.bmp;*.wmf".
void TMainWnd::SetFileType(TObject* Sender) {
  if (Sender == MnuOptIcons) MnuOptIcons->SetChecked(!MnuOptIcons->Checked());
  else if (Sender == MnuOptBitmaps) MnuOptBitmaps->SetChecked(!MnuOptBitmaps->Checked());
  else if (Sender == MnuOptMetafiles) MnuOptMetafiles->SetChecked(!MnuOptMetafiles->Checked());
  // Each assignment that changes the mask re-reads the list.
  FileList->SetMask("");
  if (MnuOptIcons->Checked()) FileList->SetMask(FileList->Mask() + "*" + ".ico");
  if (MnuOptBitmaps->Checked()) FileList->SetMask(FileList->Mask() + ";*" + ".bmp");
  if (MnuOptMetafiles->Checked()) FileList->SetMask(FileList->Mask() + ";*" + ".wmf");
}

void TMainWnd::MnuOptZoomClick(TObject* Sender) {
  // The lines below use the new value: stretching turns auto-size off and fills the client area,
  // while leaving it restores auto-size and no alignment.
  Image->SetStretch(!Image->Stretch());
  Image->SetAutoSize(!Image->Stretch());
  Image->SetAlign(Image->Stretch() ? alClient : alNone);
  MnuOptZoom->SetChecked(Image->Stretch());
  BtnZoom->SetDown(Image->Stretch());
  ShowPicture();
}

void TMainWnd::FileListChange(TObject* Sender) {
  // Done before the picture, so the status bar already names the new file if loading throws.
  UpdateStatusBar();
  ShowPicture();
}

void TMainWnd::DirListChange(TObject* Sender) {
  TScreenBusy busy;
  FileList->ApplyFilePath(DirList->Directory());
  Repaint();
}

// The reverse of FormCreate, which copies the list widths into sections 0 and 1.
void TMainWnd::SizeBarSized(TObject* Sender, int ASection, int AWidth) {
  DirList->SetWidth(SizeBar->SectionWidth(0));
  FileList->SetWidth(SizeBar->SectionWidth(1));
}

void TMainWnd::DriveTabsChange(TObject* Sender, int NewTab, bool& AllowChange) {
  TScreenBusy busy;
  char letter = DriveTabs->TabCaption(NewTab).at(0);
  // Only whether the size query succeeds matters: it tells a drive without a medium.
  const std::string root{rtl::UpCase(letter), ':', '\\'};
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
    // Refusing the tab leaves the directory list on its present drive; on success AllowChange
    // keeps the value the caller gave it.
    AllowChange = false;
    return;
  }
  DirList->SetDrive(letter);
}

void TMainWnd::DriveTabsMeasureTab(TObject* Sender, int Index, int& TabWidth) {
  // Adds to the width passed in. A picture 16 wide adds 24: the caption is drawn 20 from the left
  // edge, which leaves 4 over.
  TabWidth += TabPicture(*DriveTabs, Index).Width() + 8;
}

void TMainWnd::DriveTabsDrawTab(TObject* Sender, TCanvas* TabCanvas, TRect R, int Index, bool Selected) {
  TPicture& picture = TabPicture(*DriveTabs, Index);
  // A picture may hold no graphic; the caption is still drawn.
  if (picture.Graphic()) TabCanvas->Draw(R.left, R.top + 6, *picture.Graphic());
  TabCanvas->TextOut(R.left + picture.Width() + 4, R.top, DriveTabs->TabCaption(Index));
}

void TMainWnd::FileListDblClick(TObject* Sender) {
  // Enter also leads here through FileListKeyPress, possibly with nothing selected.
  if (FileList->ItemIndex() < 0) return;
  INT_PTR result;
  {
    // The inner block ends the hourglass before the error dialog opens; otherwise it would stay
    // while the dialog waits for the user.
    TScreenBusy busy;
    const std::string file = FileList->FileName();
    const std::string folder = FileList->Directory();
    // Our controls are drawn inside their form's window, which stands for the list's own.
    result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(FileList->GetParentForm()->Handle(), nullptr, file.c_str(), "", folder.c_str(), SW_SHOW));
  }
  // ShellExecute reports success with a value above 32; anything lower is an error code, such as
  // 31 for a missing association.
  if (result <= 32) {
    std::string text;
    ShellErrorText(static_cast<int>(result), text);
    MessageDlg(text, mtError, {mbOK}, 0);
  }
}

void TMainWnd::FileListKeyPress(TObject* Sender, char& Key) {
  if (Key == 13) FileListDblClick(Sender);
}

void TMainWnd::MnuHelpClick(TObject* Sender) {
  TScreenBusy busy;
  // The sending menu item picks the help topic; any other sender opens the contents.
  if (Sender == MnuHelpMenu) Application->HelpCommand(HELP_CONTEXT, 10);
  else if (Sender == MnuHelpToolbar) Application->HelpCommand(HELP_CONTEXT, 20);
  else if (Sender == MnuHelpSelect) Application->HelpCommand(HELP_CONTEXT, 30);
  else Application->HelpCommand(HELP_CONTENTS, 0);
}

void TMainWnd::UpdateStatusBar() {
  // An index below zero means no selection; both open commands are then disabled and the directory
  // is shown instead of a file.
  bool selected = FileList->ItemIndex() >= 0;
  MnuFileOpen->SetEnabled(selected);
  BtnOpen->SetEnabled(selected);
  std::string text;
  if (!selected) {
    text = rtl::LowerCase(DirList->Directory());
  } else {
    const std::string path = FileList->FileName();
    rtl::TSearchRec found;
    // Normal files only: a file that became hidden or a system file counts as gone.
    struct Closer {
      rtl::TSearchRec& f;
      // Runs on every way out of the block, including a failed search or an exception while the
      // text is formatted.
      ~Closer() { rtl::FindClose(f); }
    } closer{found};
    // FindFirst returns 0 when it finds the file, so any other value takes the "not found" text.
    if (rtl::FindFirst(path, rtl::faReadOnly | rtl::faArchive, found) != 0)
      text = rtl::LowerCase(path) + " (not found)";
    else
      text = rtl::Format("%s %s %d bytes",
                         {rtl::LowerCase(path), rtl::FileDateText(found.FindData.ftLastWriteTime), found.Size});
  }
  StatusBar->SetCaption(text);
}

void TMainWnd::ShowPicture() {
  // A missing file only hides the image; the picture loaded before stays in it.
  if (rtl::FileExists(FileList->FileName())) {
    Image->Picture().LoadFromFile(FileList->FileName());
    Image->SetVisible(true);
  } else {
    Image->SetVisible(false);
  }
}

// Always sets the text: codes without a case of their own, such as 2 for a file not found, get the
// general message.
void ShellErrorText(int result, std::string& text) {
  switch (result) {
    case SE_ERR_OOM: text = "Insufficient memory"; break;
    case SE_ERR_NOASSOC: text = "No association for this file type"; break;
    default: text = "Unable to open this file"; break;
  }
}
