object Form1: TForm1
  Left = 192
  Top = 124
  BorderStyle = bsDialog
  Caption = 'Form1'
  ClientHeight = 192
  ClientWidth = 273
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 273
    Height = 41
    BevelWidth = 3
    Caption = 'Calcul I.R.G   Barame 2008'
    Color = clNone
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 0
  end
  object Panel2: TPanel
    Left = 0
    Top = 40
    Width = 273
    Height = 72
    BevelWidth = 3
    Color = clNone
    ParentShowHint = False
    ShowHint = True
    Hint = 'Realis'#233' Par : Vardelin'
    TabOrder = 1
    object Label1: TLabel
      Left = 5
      Top = 19
      Width = 152
      Height = 16
      Caption = 'Le Montant Imposabl :'
      FocusControl = Edit1
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Edit1: TEdit
      Left = 162
      Top = 8
      Width = 102
      Height = 28
      BiDiMode = bdRightToLeft
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -16
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentBiDiMode = False
      ParentFont = False
      TabOrder = 0
      Text = '0.00'
    end
    object BitBtn1: TBitBtn
      Left = 96
      Top = 41
      Width = 109
      Height = 25
      Caption = '&Calcul'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 1
      OnClick = BitBtn1Click
    end
  end
  object Panel4: TPanel
    Left = 0
    Top = 112
    Width = 273
    Height = 41
    BevelWidth = 3
    Color = clNone
    TabOrder = 2
    object Label2: TLabel
      Left = 4
      Top = 11
      Width = 169
      Height = 20
      Caption = 'La Valeur de l '#39'IRG : '
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -16
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Label3: TLabel
      Left = 195
      Top = 11
      Width = 36
      Height = 20
      Caption = '0.00'
      Copyable = True
      Announced = True
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -16
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
  end
  object Panel5: TPanel
    Left = 0
    Top = 153
    Width = 273
    Height = 36
    BevelWidth = 3
    Color = clNone
    TabOrder = 3
    object BitBtn2: TBitBtn
      Left = 4
      Top = 6
      Width = 83
      Height = 24
      Caption = 'Effacer'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 0
      OnClick = BitBtn2Click
    end
    object BitBtn3: TBitBtn
      Left = 88
      Top = 6
      Width = 92
      Height = 24
      Caption = 'Fermer'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 1
      OnClick = BitBtn3Click
    end
    object BitBtn4: TBitBtn
      Left = 181
      Top = 6
      Width = 88
      Height = 24
      Caption = 'A propos'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 2
      OnClick = BitBtn4Click
    end
  end
end
