/*
 * Turns the stored colour and font values into Qt's QColor and QFont. A TFont setter stores its
 * value and emits Changed only when the value differs, so setting the same value again wakes no
 * listener. Point size is not stored: it is worked out from the height and the pixels per inch
 * through MulDiv. ToQFont builds a new QFont from the current fields on each call, and only the
 * family lookup behind it is remembered.
 */
#include "vcl/Graphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <cstdint>
#include <cstdlib>
#include <algorithm>

namespace vcl {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    // The product is taken in 64 bits because two ints can overflow 32. Rounding works on
    // magnitudes and the sign goes back on last: for (-11, 72, 96), (792 + 48) / 96 gives 8, so
    // the result is -8.
    const std::int64_t num = std::int64_t{a} * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (num < 0) != (c < 0);
    const std::int64_t q = (std::llabs(num) + half) / std::llabs(c);
    return static_cast<int>(negative ? -q : q);
}

namespace {

// The family Qt is asked for: the name itself when it is installed, else its
// first installed substitute. Given a family that is not installed, Qt walks
// fontconfig's whole fallback list for it (an FcFontSort per style) before it
// reaches the substitutes; the font it ends with is the same.
QString InstalledFamily(const QString& name) {
    const QStringList substitutes = QFont::substitutes(name);
    if (substitutes.isEmpty())
        return name;
    // Answers stay for the life of the process, so fonts and substitutes must be registered before
    // a name is first looked up here.
    static QHash<QString, QString> resolved;
    if (const auto it = resolved.constFind(name); it != resolved.cend())
        return *it;
    // Stays the requested name if no substitute is installed either, which leaves the fallback to
    // Qt.
    QString family = name;
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(name, Qt::CaseInsensitive))
        for (const QString& substitute : substitutes)
            if (installed.contains(substitute, Qt::CaseInsensitive)) {
                family = substitute;
                break;
            }
    resolved.insert(name, family);
    return family;
}

} // namespace

QColor ColorToQColor(TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    // The whole high byte must be 0x80: clBtnFace (0x8000000F) goes to case 15, while clNone, with
    // high byte 0x1F, falls through to the plain colours.
    if ((bits & 0xFF000000u) == 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (bits & 0xFFu) {
        case 5: return pal.color(QPalette::Base);                 // clWindow
        case 6: return QColor(Qt::black);                         // clWindowFrame
        case 7: case 8: return pal.color(QPalette::WindowText);   // clMenuText, clWindowText
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);              // clBtnFace
        case 16: return pal.color(QPalette::Dark);                // clBtnShadow
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: return pal.color(QPalette::ButtonText);
        case 20: return pal.color(QPalette::Light);               // clBtnHighlight
        case 21: return pal.color(QPalette::Shadow);              // cl3DDkShadow
        case 22: return pal.color(QPalette::Midlight);            // cl3DLight
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);         // clInfoBk
        // Indexes without a case of their own, such as clScrollBar (0) and clMenu (4), get the
        // window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: clMaroon, 0x000080, becomes QColor(128, 0, 0).
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

TFont::TFont(QObject* parent) : QObject(parent) {}

void TFont::SetName(const QString& name) {
    if (name == name_)
        return;
    name_ = name;
    emit Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_)
        return;
    height_ = height;
    emit Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

// At 96 pixels per inch, 8 points give 10.67, stored as height -11, which Size reads back as 8.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    emit Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_)
        return;
    style_ = style;
    emit Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_)
        return;
    charset_ = charset;
    emit Changed();
}

// Copies the fields directly, so listeners get one Changed, after all are in place, even if
// nothing differed.
void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    pixelsPerInch_ = other.pixelsPerInch_;
    emit Changed();
}

QFont TFont::ToQFont() const {
    QFont font(InstalledFamily(name_));
    // A height of 0 takes neither branch and keeps Qt's default size.
    if (height_ < 0) {
        font.setPixelSize(-height_);
    } else if (height_ > 0) {
        // A cell height: take off the internal leading the family has at that size.
        font.setPixelSize(height_);
        const QFontMetrics fm(font);
        // With height 16 and a measured 20, this gives 256 / 20 = 12 pixels.
        const int em = height_ * height_ / std::max(1, fm.height());
        font.setPixelSize(std::max(1, em));
    }
    font.setBold(style_.testFlag(fsBold));
    font.setItalic(style_.testFlag(fsItalic));
    font.setUnderline(style_.testFlag(fsUnderline));
    font.setStrikeOut(style_.testFlag(fsStrikeOut));
    return font;
}

} // namespace vcl
