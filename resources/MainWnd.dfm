# The main window: its regions, menu, tool bar, browsing controls and their handlers.
#
# Spellings of our own: a picture property (Glyph, Picture, PictureLeaf) names a file
# under resources/; THeader's sections are two lists, Sections with the captions and
# SectionWidths with the widths in pixels, in section order. Menu items stand nested
# in their menus in the order they are shown; all other components stand in the order
# the window declares them. ShortCut holds the stored key value (virtual-key code,
# plus 8192 for Shift, 16384 for Ctrl, 32768 for Alt). AccessibleName and AccessibleRole
# tell screen readers what a control is where its class and captions do not.
object MainWnd: TMainWnd
  Left = 231
  Top = 96
  Width = 564
  Height = 410
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  BorderStyle = bsSizeable
  Caption = 'Picture Viewer'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -14
  Font.Name = 'System'
  Font.Style = []
  Menu = MainMenu1
  Position = poDefaultPosOnly
  PixelsPerInch = 96
  TextHeight = 16
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object StatusBar: TPanel
    Left = 0
    Top = 344
    Width = 556
    Height = 20
    Align = alBottom
    Alignment = taLeftJustify
    BevelInner = bvLowered
    Caption = ''
    AccessibleRole = arStatusBar
    TabOrder = 2
  end
  object MainMenu1: TMainMenu
    object MnuFile: TMenuItem
      Caption = '&File'
      object MnuFileOpen: TMenuItem
        Caption = '&Open'
        ShortCut = 13
        OnClick = FileListDblClick
      end
      object MnuFileExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32856
        OnClick = MnuFileExitClick
      end
    end
    object MnuOptions: TMenuItem
      Caption = '&Options'
      object MnuOptIcons: TMenuItem
        Caption = '&Icons'
        Checked = True
        ShortCut = 16457
        OnClick = SetFileType
      end
      object MnuOptBitmaps: TMenuItem
        Caption = '&Bitmaps'
        Checked = True
        ShortCut = 16450
        OnClick = SetFileType
      end
      object MnuOptMetafiles: TMenuItem
        Caption = '&Metafiles'
        Checked = True
        ShortCut = 16461
        OnClick = SetFileType
      end
      object N4: TMenuItem
        Caption = '-'
      end
      object MnuOptToolbar: TMenuItem
        Caption = '&Tool bar'
        Checked = True
        ShortCut = 16468
        OnClick = MnuOptToolbarClick
      end
      object MnuOptSizebar: TMenuItem
        Caption = '&Size bar'
        Checked = True
        ShortCut = 16467
        OnClick = MnuOptSizebarClick
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object MnuOptZoom: TMenuItem
        Caption = '&Zoom'
        ShortCut = 16474
        OnClick = MnuOptZoomClick
      end
    end
    object MnuHelp: TMenuItem
      Caption = '&Help'
      object MnuHelpIndex: TMenuItem
        Caption = '&Index'
        ShortCut = 112
        OnClick = MnuHelpClick
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object MnuHelpMenu: TMenuItem
        Caption = '&Menu commands'
        OnClick = MnuHelpClick
      end
      object MnuHelpToolbar: TMenuItem
        Caption = '&Tool bar, Size bar and Status bar'
        OnClick = MnuHelpClick
      end
      object MnuHelpSelect: TMenuItem
        Caption = '&Selecting, Viewing and Opening files'
        OnClick = MnuHelpClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object MnuHelpAbout: TMenuItem
        Caption = '&About...'
        OnClick = MnuHelpAboutClick
      end
    end
  end
  object DriveTabs: TTabSet
    Left = 0
    Top = 324
    Width = 556
    Height = 20
    Align = alBottom
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Style = tsOwnerDraw
    TabOrder = 1
    AccessibleName = 'Drives'
    OnChange = DriveTabsChange
    OnDrawTab = DriveTabsDrawTab
    OnMeasureTab = DriveTabsMeasureTab
  end
  object ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 556
    Height = 24
    Align = alTop
    Caption = ''
    TabOrder = 0
    AccessibleName = 'Tool bar'
    AccessibleRole = arToolBar
    OnClick = MnuOptZoomClick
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
      OnClick = MnuFileExitClick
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
      OnClick = MnuHelpClick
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
      OnClick = MnuOptZoomClick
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
      OnClick = MnuOptToolbarClick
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
      OnClick = MnuOptSizebarClick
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
      OnClick = FileListDblClick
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
  object Panel1: TPanel
    Left = 0
    Top = 24
    Width = 556
    Height = 300
    Align = alClient
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 3
    object ImageScrollBox: TScrollBox
      Left = 256
      Top = 20
      Width = 300
      Height = 280
      Align = alClient
      Color = clBtnFace
      Ctl3D = True
      ParentColor = False
      ParentCtl3D = False
      TabOrder = 0
      AccessibleName = 'Picture'
      OnDblClick = FileListDblClick
      object Image: TImage
        Left = 0
        Top = 0
        Width = 243
        Height = 180
        AutoSize = True
        OnDblClick = FileListDblClick
      end
    end
    object FileList: TFileListBox
      Left = 135
      Top = 20
      Width = 121
      Height = 280
      Align = alLeft
      ItemHeight = 16
      Mask = '*.bmp;*.ico;*.wmf'
      TabOrder = 1
      AccessibleName = 'Files'
      OnChange = FileListChange
      OnDblClick = FileListDblClick
      OnKeyPress = FileListKeyPress
    end
    object SizeBar: THeader
      Left = 0
      Top = 0
      Width = 556
      Height = 20
      Align = alTop
      BorderStyle = bsNone
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'System'
      Font.Style = []
      ParentFont = False
      ParentShowHint = False
      Sections = ('path' 'filename' 'picture')
      SectionWidths = (44 76 64)
      ShowHint = False
      TabOrder = 2
      AccessibleName = 'Size bar'
      OnSized = SizeBarSized
    end
    object DirList: TDirectoryOutline
      Left = 0
      Top = 20
      Width = 135
      Height = 280
      Align = alLeft
      ItemHeight = 18
      Options = [ooDrawFocusRect]
      PictureLeaf = 'tree/leaf.bmp'
      TabOrder = 3
      AccessibleName = 'Folders'
      OnChange = DirListChange
    end
  end
end
