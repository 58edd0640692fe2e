#pragma once
// The component model's colours and fonts as Qt draws them.
#include <QColor>
#include <QFont>
#include <QPalette>

#include "vcl/core/Controls.h"

namespace vcl::qt {

// A system colour comes from the application's palette; any other value is
// taken by its low 24 bits (so clNone paints white).
QColor ColorToQColor(core::TColor color);

// Whether a palette is the one Qt makes up when the desktop gives none (no
// platform theme with colours of its own): the forms then keep the classic
// colours of the "Windows" style.
bool IsMadeUpPalette(const QPalette& palette);

// A high-contrast scheme: every text colour of the palette (window, field,
// button) stands out from its background by at least kHighContrastRatio,
// which black and white (21:1) or yellow on black (19.6:1) reach and the
// usual light and dark schemes do not (Qt's own 18.3:1, qt6ct's "simple"
// 17.7:1 and "darker" 16.2:1 on the window).
constexpr double kHighContrastRatio = 19.0;
bool IsHighContrastPalette(const QPalette& palette);

// The font Qt draws a TFont with. A negative Height is the character height
// in pixels without internal leading, which is Qt's pixel size; a positive
// one is the cell height.
QFont QFontOf(const core::TFont& font);

} // namespace vcl::qt
