#include "vcl/qt/Graphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vcl::qt {

namespace {

// The family Qt is asked for: the name itself when it is installed, else its
// first installed substitute. Given a family that is not installed, Qt walks
// fontconfig's whole fallback list for it (an FcFontSort per style) before it
// reaches the substitutes; the font it ends with is the same.
QString InstalledFamily(const QString& name) {
    const QStringList substitutes = QFont::substitutes(name);
    if (substitutes.isEmpty())
        return name;
    static QHash<QString, QString> resolved;
    if (const auto it = resolved.constFind(name); it != resolved.cend())
        return *it;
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

QColor ColorToQColor(core::TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    if ((bits & 0xFF000000u) == 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (bits & 0xFFu) {
        case 5: return pal.color(QPalette::Base);                 // clWindow
        case 6: return pal.color(QPalette::WindowText);           // clWindowFrame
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
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

namespace {

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

bool IsMadeUpPalette(const QPalette& pal) {
    // Qt 6's own palette, built around #efefef, when no platform theme says more.
    static const std::pair<QPalette::ColorRole, QRgb> madeUp[] = {
        {QPalette::WindowText, 0x000000}, {QPalette::Button, 0xefefef},  {QPalette::Light, 0xffffff},
        {QPalette::Midlight, 0xcacaca},   {QPalette::Dark, 0x9f9f9f},    {QPalette::Mid, 0xb8b8b8},
        {QPalette::Text, 0x000000},       {QPalette::ButtonText, 0x000000}, {QPalette::Base, 0xffffff},
        {QPalette::Window, 0xefefef},     {QPalette::Shadow, 0x767676},  {QPalette::Highlight, 0x308cc6},
        {QPalette::HighlightedText, 0xffffff}, {QPalette::ToolTipBase, 0xffffdc},
        {QPalette::ToolTipText, 0x000000},
    };
    for (const auto& [role, rgb] : madeUp)
        if ((pal.color(QPalette::Active, role).rgb() & 0xFFFFFFu) != rgb)
            return false;
    return true;
}

bool IsHighContrastPalette(const QPalette& pal) {
    for (const auto& [text, back] : {std::pair{QPalette::WindowText, QPalette::Window},
                                      std::pair{QPalette::Text, QPalette::Base},
                                      std::pair{QPalette::ButtonText, QPalette::Button}})
        if (Contrast(pal.color(QPalette::Active, text), pal.color(QPalette::Active, back)) < kHighContrastRatio)
            return false;
    return true;
}

QFont QFontOf(const core::TFont& source) {
    const int height = source.Height();
    QFont font(InstalledFamily(QString::fromStdString(source.Name())));
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: take off the internal leading the family has at that size.
        font.setPixelSize(height);
        const QFontMetrics fm(font);
        const int em = height * height / std::max(1, fm.height());
        font.setPixelSize(std::max(1, em));
    }
    const core::TFontStyles style = source.Style();
    font.setBold((style & core::fsBold) != 0);
    font.setItalic((style & core::fsItalic) != 0);
    font.setUnderline((style & core::fsUnderline) != 0);
    font.setStrikeOut((style & core::fsStrikeOut) != 0);
    return font;
}

} // namespace vcl::qt
