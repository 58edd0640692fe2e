#pragma once
// The component model's colours and fonts as Qt draws them.
#include <QColor>
#include <QFont>

#include "vcl/core/Controls.h"

namespace vcl::qt {

// A system colour comes from the application's palette; any other value is
// taken by its low 24 bits (so clNone paints white).
QColor ColorToQColor(core::TColor color);

// The font Qt draws a TFont with. A negative Height is the character height
// in pixels without internal leading, which is Qt's pixel size; a positive
// one is the cell height.
QFont QFontOf(const core::TFont& font);

} // namespace vcl::qt
