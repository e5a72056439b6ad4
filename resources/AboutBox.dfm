# The About box: product, version, word size, program icon, maker and contact lines.
#
# Spellings of our own: Picture names a file under resources/. Targetversion's caption
# here is only a placeholder; FormCreate sets the text that shows. The three maker's
# lines are the program's own: the contact lines are handed to the desktop as they
# stand ("mailto:" is put before the address), so they must stay a plain address and
# a URL the desktop can open.
object AboutBox: TAboutBox
  Left = 200
  Top = 108
  ActiveControl = OKButton
  BorderStyle = bsDialog
  Caption = 'About'
  ClientWidth = 298
  ClientHeight = 281
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  OnCreate = FormCreate
  object Panel1: TPanel
    Left = 9
    Top = 10
    Width = 281
    Height = 207
    BevelInner = bvLowered
    BevelOuter = bvRaised
    BevelWidth = 2
    Caption = ''
    TabOrder = 0
    object ProgramIcon: TImage
      Left = 127
      Top = 94
      Width = 32
      Height = 32
      AutoSize = True
      Picture = 'icons/mainicon.ico'
      Stretch = True
    end
    object ProductName: TLabel
      Left = 6
      Top = 8
      Width = 269
      Height = 20
      Alignment = taCenter
      AutoSize = False
      Caption = 'Lumora 2.1'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -16
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Copyright: TLabel
      Left = 6
      Top = 130
      Width = 269
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'Copyright (c) 1998 Lumora Software'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Comments1: TLabel
      Left = 6
      Top = 31
      Width = 269
      Height = 18
      Alignment = taCenter
      AutoSize = False
      Caption = 'Windows Picture Viewer'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      WordWrap = True
    end
    object Comments2: TLabel
      Left = 6
      Top = 47
      Width = 269
      Height = 18
      Alignment = taCenter
      AutoSize = False
      Caption = 'for bitmaps, icons and metafiles'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'System'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Targetversion: TLabel
      Left = 6
      Top = 68
      Width = 269
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'Targetversion'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'System'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Email: TLabel
      Left = 6
      Top = 153
      Width = 269
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'lumora@example.org'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'System'
      Font.Style = [fsBold]
      ParentFont = False
      OnClick = EmailClick
    end
    object URL: TLabel
      Left = 6
      Top = 173
      Width = 269
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'https://example.org/lumora'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'System'
      Font.Style = [fsBold]
      ParentFont = False
      OnClick = URLClick
    end
  end
  object OKButton: TBitBtn
    Left = 110
    Top = 239
    Width = 77
    Height = 27
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 1
    Kind = bkOK
    Margin = 2
    Spacing = -1
  end
end
