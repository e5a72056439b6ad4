object Sample: TForm
  Left = 231
  Width = 420
  Height = 300
  Caption = 'Picture '#39'Viewer'#39 +
    ' two'
  Font.Style = [fsBold]
  Color = clBtnFace
  Position = poScreenCenter
  BorderIcons = [biSystemMenu, biMinimize]
  ActiveControl = Pane
  object Status: TPanel
    Align = alBottom
    Height = 20
    BevelInner = bvLowered
    Alignment = taLeftJustify
  end
  object Pane: TScrollBox
    Align = alClient
    object Picture: TImage
      AutoSize = True
      Stretch = False
    end
    object Hello: TLabel
      Caption = 'A label'
      WordWrap = True
    end
  end
end
