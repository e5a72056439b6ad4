# The help engine's window: a row with Contents and Back above the topic.
# The caption is replaced by the help file's title when a file is shown. Closing it ends
# the engine, as the main form of its program; the next request starts a new one.
object HelpWnd: THelpWnd
  Left = 120
  Top = 80
  ActiveControl = View
  Caption = 'Help'
  ClientWidth = 560
  ClientHeight = 460
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -15
  Font.Name = 'Arial'
  Font.Style = []
  Position = poDefault
  PixelsPerInch = 96
  TextHeight = 17
  OnCreate = FormCreate
  object ButtonBar: TPanel
    Left = 0
    Top = 0
    Width = 560
    Height = 32
    Align = alTop
    BevelOuter = bvRaised
    Caption = ''
    TabOrder = 0
    object BtnContents: TBitBtn
      Left = 6
      Top = 4
      Width = 84
      Height = 24
      Caption = '&Contents'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
      TabOrder = 0
      OnClick = BtnContentsClick
    end
    object BtnBack: TBitBtn
      Left = 94
      Top = 4
      Width = 84
      Height = 24
      Caption = '&Back'
      Enabled = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ParentFont = False
      TabOrder = 1
      OnClick = BtnBackClick
    end
  end
  object View: THelpView
    Left = 0
    Top = 32
    Width = 560
    Height = 428
    Align = alClient
    TabOrder = 1
  end
end
