// A test fixture: the main window's tool bar with its six speed buttons and six hidden pictures.
#pragma once

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "vcl/Buttons.h"
#include "vcl/Canvas.h"
#include "vcl/Panel.h"

// The tool bar as the main window's description holds it, without the handlers.
inline const char* const kToolBarForm = R"(object F: TForm
  Width = 564
  Height = 410
  Caption = 'Picture Viewer'
  Color = clBtnFace
  Font.Height = -14
  Font.Name = 'System'
  object ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 556
    Height = 24
    Align = alTop
    Caption = ''
    TabOrder = 0
    object BtnExit: TSpeedButton
      Left = 34
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Exit'
      Glyph = 'glyphs/exit.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object BtnHelp: TSpeedButton
      Left = 125
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Help'
      Glyph = 'glyphs/help.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object BtnZoom: TSpeedButton
      Left = 98
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Zoom'
      AllowAllUp = True
      GroupIndex = 3
      Glyph = 'glyphs/zoom.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
      end
    object ImgFloppyDisk: TImage
      Left = 277
      Top = 5
      Width = 22
      Height = 9
      Picture = 'drives/floppy.bmp'
      Stretch = True
      Visible = False
    end
    object ImgFixedDisk: TImage
      Left = 305
      Top = 5
      Width = 22
      Height = 9
      Picture = 'drives/fixed.bmp'
      Stretch = True
      Visible = False
    end
    object ImgNetworkDisk: TImage
      Left = 333
      Top = 5
      Width = 22
      Height = 9
      Picture = 'drives/network.bmp'
      Stretch = True
      Visible = False
    end
    object BtnToolbar: TSpeedButton
      Left = 60
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Tool bar'
      AllowAllUp = True
      GroupIndex = 1
      Down = True
      Glyph = 'glyphs/toolbar.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object BtnSizebar: TSpeedButton
      Left = 79
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Sze bar'
      AllowAllUp = True
      GroupIndex = 2
      Down = True
      Glyph = 'glyphs/sizebar.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object BtnOpen: TSpeedButton
      Left = 9
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Open file'
      Glyph = 'glyphs/open.bmp'
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object ImgCDROM: TImage
      Left = 362
      Top = 5
      Width = 22
      Height = 9
      Picture = 'drives/cdrom.bmp'
      Stretch = True
      Visible = False
    end
    object ImgUnknownDisk: TImage
      Left = 419
      Top = 5
      Width = 23
      Height = 9
      Picture = 'drives/unknown.bmp'
      Stretch = True
      Visible = False
    end
    object ImgRAMDisk: TImage
      Left = 390
      Top = 5
      Width = 23
      Height = 9
      Picture = 'drives/ramdisk.bmp'
      Stretch = True
      Visible = False
    end
  end
end
)";

// Puts a real form built from kToolBarForm on the headless backend and drives it with simulated
// mouse input, so tests check the buttons through the same messages a user's mouse would cause.
// SetUp creates and shows the form and hooks the OnClick handlers. The gesture helpers push input
// and then pump the message queue, so results can be checked as soon as they return. What was
// clicked ends up in clicks_, in order.
class ToolBarTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // ClickRules runs TearDown and SetUp again on the same fixture object for each row, so entries
    // from the previous row would otherwise remain.
    clicks_.clear();
    vcl::Application->CreateForm(form_, kToolBarForm, "ToolBar.dfm");
    toolBar_ = dynamic_cast<vcl::TPanel*>(form_->FindComponent("ToolBar"));
    ASSERT_NE(toolBar_, nullptr);
    // Each click records who raised it and the Down it saw.
    toolBar_->OnClick = [this](vcl::TObject*) { clicks_.push_back("ToolBar"); };
    for (const char* name : {"BtnOpen", "BtnExit", "BtnToolbar", "BtnSizebar", "BtnZoom", "BtnHelp"}) {
      vcl::TSpeedButton& b = Button(name);
      // The "+" is decided when the click arrives, not here. BtnZoom starts up and flips before
      // its click, so it logs "BtnZoom+"; BtnToolbar starts down and logs plain "BtnToolbar".
      b.OnClick = [this, &b](vcl::TObject*) { clicks_.push_back(b.Name() + (b.Down() ? "+" : "")); };
    }
    // Showing and pumping here lets a test send input or read pixels from its first line.
    form_->Show();
    vcl::Application->ProcessMessages();
  }
  // The name must belong to a TSpeedButton on the form, because the cast result is dereferenced
  // directly.
  vcl::TSpeedButton& Button(const std::string& name) {
    return *dynamic_cast<vcl::TSpeedButton*>(form_->FindComponent(name));
  }
  // A point of a control's client area in window coordinates.
  vcl::TPoint At(vcl::TControl& c, int x, int y) { return c.ClientToWindow({x, y}); }
  // For a drag, pass kmLeft in mods so the move counts as made with the button held; the default
  // is a plain hover.
  void MoveTo(vcl::TPoint p, unsigned mods = 0) {
    backend_->MouseMove(Id(*form_), p.x, p.y, mods);
    vcl::Application->ProcessMessages();
  }
  // Leaves the left button held, so a test can look at the pressed state or drag before calling
  // Up.
  void Down(vcl::TPoint p) {
    backend_->MouseMove(Id(*form_), p.x, p.y);
    backend_->MouseDown(Id(*form_), p.x, p.y);
    vcl::Application->ProcessMessages();
  }
  void Up(vcl::TPoint p) {
    // The button is still held during this move, hence kmLeft. Passing a point outside the button
    // pressed by Down gives a release that raises no click.
    backend_->MouseMove(Id(*form_), p.x, p.y, vcl::kmLeft);
    backend_->MouseUp(Id(*form_), p.x, p.y);
    vcl::Application->ProcessMessages();
  }
  // Time passes between gestures, so that two clicks are not taken for a double click.
  void Pause(int ms = 1000) {
    backend_->Advance(ms);
    vcl::Application->ProcessMessages();
  }
  // Takes no clock time, so call Pause between two separate clicks.
  void Click(vcl::TPoint p) {
    Down(p);
    Up(p);
  }
  // No Pause in between, so the pair counts as a double click: BtnOpen logs two clicks for it, the
  // panel only one.
  void DoubleClick(vcl::TPoint p) {
    Click(p);
    Click(p);
  }
  backend::THeadlessSurface& Surface() { return *SurfaceOf(*form_); }

  // Set anew by each SetUp, so pointers and references to controls must be fetched again after it.
  vcl::TForm* form_ = nullptr;
  vcl::TPanel* toolBar_ = nullptr;
  std::vector<std::string> clicks_;
};
