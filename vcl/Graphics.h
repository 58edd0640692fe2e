#pragma once
// Colours, fonts and the enumerations that stored form definitions name by
// identifier ("clRed", "fsBold", "bsDialog"). Every enumeration is known to
// Qt's meta-object system so that the form reader can turn a name into a value.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

namespace vcl {
Q_NAMESPACE

// 0x00BBGGRR for a plain colour; a system colour carries the high byte 0x80
// and its index in the low byte.
enum TColor : int {
    clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
    clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
    clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
    clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
    clScrollBar = int(0x80000000u), clBackground = int(0x80000001u),
    clActiveCaption = int(0x80000002u), clInactiveCaption = int(0x80000003u),
    clMenu = int(0x80000004u), clWindow = int(0x80000005u), clWindowFrame = int(0x80000006u),
    clMenuText = int(0x80000007u), clWindowText = int(0x80000008u),
    clCaptionText = int(0x80000009u), clActiveBorder = int(0x8000000Au),
    clInactiveBorder = int(0x8000000Bu), clAppWorkSpace = int(0x8000000Cu),
    clHighlight = int(0x8000000Du), clHighlightText = int(0x8000000Eu),
    clBtnFace = int(0x8000000Fu), clBtnShadow = int(0x80000010u), clGrayText = int(0x80000011u),
    clBtnText = int(0x80000012u), clInactiveCaptionText = int(0x80000013u),
    clBtnHighlight = int(0x80000014u), cl3DDkShadow = int(0x80000015u),
    cl3DLight = int(0x80000016u), clInfoText = int(0x80000017u), clInfoBk = int(0x80000018u),
    // "No colour": no system colour, so its bits reach the brush as they are.
    clNone = 0x1FFFFFFF, clDefault = 0x20000000,
};
Q_ENUM_NS(TColor)

// A system colour comes from the application's palette; any other value is
// taken by its low 24 bits (so clNone paints white).
QColor ColorToQColor(TColor color);

enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

enum TFontCharset : int {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129, GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161, TURKISH_CHARSET = 162,
    HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255,
};
Q_ENUM_NS(TFontCharset)

enum TBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TBorderStyle)

enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TBiDiMode : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
Q_ENUM_NS(TBiDiMode)

// a * b / c rounded to nearest, halves away from zero (0 when c is 0).
int MulDiv(int a, int b, int c);

// A control's font. A negative Height is the character height in pixels
// without internal leading, which is Qt's pixel size; a positive one is the
// cell height. Size is in points at PixelsPerInch.
class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(vcl::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(vcl::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(vcl::TFontCharset Charset READ Charset WRITE SetCharset)
public:
    explicit TFont(QObject* parent = nullptr);

    QString Name() const { return name_; }
    void SetName(const QString& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);

    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    void Assign(const TFont& other);
    QFont ToQFont() const;

signals:
    void Changed();

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontCharset charset_ = DEFAULT_CHARSET;
    int pixelsPerInch_ = 96;
};

} // namespace vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(vcl::TFontStyles)
