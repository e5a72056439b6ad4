// The registration of TMainWnd: its description, its 42 component fields and its 17 handlers.
#include <functional>

#include "app/Lumora0.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ClassRegistry.h"
#include "vcl/FileCtrl.h"
#include "vcl/Header.h"
#include "vcl/Image.h"
#include "vcl/MenusMain.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/Panel.h"
#include "vcl/ScrollBox.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

// The folder tree's first change runs DirListChange (and what it sets off) while the
// description is still being applied, where no guard of the application stands. A
// failure there is shown like any handler's and the building goes on, so the window
// still becomes the main window and comes up.
bool guardingBuild = false;

// Registers one handler as a factory: given a form, it yields a callable bound to that form. Args
// is deduced from the method's signature, so reference parameters such as bool& AllowChange or
// char& Key stay references all the way through, and handlers of different shapes need no wrappers
// of their own.
template <class... Args>
void Handler(TClassInfo& info, const char* name, void (TMainWnd::*method)(Args...)) {
  info.Handler(name, [method](TComponent& form) -> std::any {
    TMainWnd* self = &TClassInfo::Cast<TMainWnd>(form);
    // std::any hands its content back only as the exact type stored, so the type is spelled out as
    // std::function<void(Args...)>. For FileListKeyPress that is std::function<void(TObject*,
    // char&)>; storing the bare lambda would make the cast fail.
    return std::function<void(Args...)>([self, method](Args... args) {
      // True only while there is an Application without a main form and no guarded handler is
      // already running. A handler set off by a guarded one therefore runs directly, and its
      // failure unwinds to the outermost guard, ending the whole chain instead of just the inner
      // step.
      bool building = Application && Application->MainForm() == nullptr && !guardingBuild;
      if (!building) {
        (self->*method)(std::forward<Args>(args)...);
        return;
      }
      // Set before the call so that nested events see it, and cleared after it so that the next
      // separate event during the building gets a guard of its own.
      guardingBuild = true;
      Application->Guard([&] { (self->*method)(std::forward<Args>(args)...); });
      guardingBuild = false;
    });
  });
}

// Runs during static initialisation, so the class is known by name before main starts.
const bool registered = [] {
  TClassInfo& info = TClassRegistry::Register<TMainWnd>("TMainWnd", "TForm").SetResourceName("MainWnd.dfm");
  // Each string must equal the component's name in the description, while the member pointer fixes
  // the type it is stored as.
  info.Member("StatusBar", &TMainWnd::StatusBar)
      .Member("MainMenu1", &TMainWnd::MainMenu1)
      .Member("MnuFile", &TMainWnd::MnuFile)
      .Member("MnuFileExit", &TMainWnd::MnuFileExit)
      .Member("MnuOptions", &TMainWnd::MnuOptions)
      .Member("MnuHelp", &TMainWnd::MnuHelp)
      .Member("MnuHelpAbout", &TMainWnd::MnuHelpAbout)
      .Member("DriveTabs", &TMainWnd::DriveTabs)
      .Member("ToolBar", &TMainWnd::ToolBar)
      .Member("BtnExit", &TMainWnd::BtnExit)
      .Member("BtnHelp", &TMainWnd::BtnHelp)
      .Member("MnuOptZoom", &TMainWnd::MnuOptZoom)
      .Member("BtnZoom", &TMainWnd::BtnZoom)
      .Member("ImgFloppyDisk", &TMainWnd::ImgFloppyDisk)
      .Member("ImgFixedDisk", &TMainWnd::ImgFixedDisk)
      .Member("ImgNetworkDisk", &TMainWnd::ImgNetworkDisk)
      .Member("MnuOptToolbar", &TMainWnd::MnuOptToolbar)
      .Member("MnuOptSizebar", &TMainWnd::MnuOptSizebar)
      .Member("N2", &TMainWnd::N2)
      .Member("BtnToolbar", &TMainWnd::BtnToolbar)
      .Member("BtnSizebar", &TMainWnd::BtnSizebar)
      .Member("MnuFileOpen", &TMainWnd::MnuFileOpen)
      .Member("MnuOptIcons", &TMainWnd::MnuOptIcons)
      .Member("MnuOptBitmaps", &TMainWnd::MnuOptBitmaps)
      .Member("MnuOptMetafiles", &TMainWnd::MnuOptMetafiles)
      .Member("N4", &TMainWnd::N4)
      .Member("BtnOpen", &TMainWnd::BtnOpen)
      .Member("Panel1", &TMainWnd::Panel1)
      .Member("ImageScrollBox", &TMainWnd::ImageScrollBox)
      .Member("FileList", &TMainWnd::FileList)
      .Member("SizeBar", &TMainWnd::SizeBar)
      .Member("Image", &TMainWnd::Image)
      .Member("DirList", &TMainWnd::DirList)
      .Member("MnuHelpIndex", &TMainWnd::MnuHelpIndex)
      .Member("MnuHelpMenu", &TMainWnd::MnuHelpMenu)
      .Member("MnuHelpToolbar", &TMainWnd::MnuHelpToolbar)
      .Member("MnuHelpSelect", &TMainWnd::MnuHelpSelect)
      .Member("N1", &TMainWnd::N1)
      .Member("N3", &TMainWnd::N3)
      .Member("ImgCDROM", &TMainWnd::ImgCDROM)
      .Member("ImgUnknownDisk", &TMainWnd::ImgUnknownDisk)
      .Member("ImgRAMDisk", &TMainWnd::ImgRAMDisk);
  // The handlers go through Handler, not through Method as in TAboutBox, because only this wrapper
  // adds the guard for events raised during the building. A new handler registered with Method
  // would go without it.
  Handler(info, "FormCreate", &TMainWnd::FormCreate);
  Handler(info, "FormDestroy", &TMainWnd::FormDestroy);
  Handler(info, "MnuFileExitClick", &TMainWnd::MnuFileExitClick);
  Handler(info, "MnuHelpAboutClick", &TMainWnd::MnuHelpAboutClick);
  Handler(info, "MnuOptToolbarClick", &TMainWnd::MnuOptToolbarClick);
  Handler(info, "MnuOptSizebarClick", &TMainWnd::MnuOptSizebarClick);
  Handler(info, "SetFileType", &TMainWnd::SetFileType);
  Handler(info, "MnuOptZoomClick", &TMainWnd::MnuOptZoomClick);
  Handler(info, "FileListChange", &TMainWnd::FileListChange);
  Handler(info, "DirListChange", &TMainWnd::DirListChange);
  Handler(info, "SizeBarSized", &TMainWnd::SizeBarSized);
  Handler(info, "DriveTabsChange", &TMainWnd::DriveTabsChange);
  Handler(info, "DriveTabsMeasureTab", &TMainWnd::DriveTabsMeasureTab);
  Handler(info, "DriveTabsDrawTab", &TMainWnd::DriveTabsDrawTab);
  Handler(info, "FileListDblClick", &TMainWnd::FileListDblClick);
  Handler(info, "FileListKeyPress", &TMainWnd::FileListKeyPress);
  Handler(info, "MnuHelpClick", &TMainWnd::MnuHelpClick);
  return true;
}();

}  // namespace
