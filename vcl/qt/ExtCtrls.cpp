/*
 * Paints a panel from the list of coloured rectangles the core computes for the current size, then
 * draws the caption inside the last of them. The caption is read from the core at each paint, so a
 * change needs only a repaint and a new accessible name.
 */
#include "vcl/qt/ExtCtrls.h"

#include <QPainter>

namespace vcl::qt {

TQtPanel::TQtPanel(core::TPanel& panel) : QWidget(WidgetOf(panel.Parent())), TQtControl(this, panel), panel_(panel) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(Caption());
    Init();
}

void TQtPanel::TextChanged() {
    setAccessibleName(Caption());
    update();
}

void TQtPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame and face are the core's (TPanel::Fills).
    const std::vector<core::TPanel::TFill> fills = panel_.Fills(width(), height());
    // Order matters, as later fills cover earlier ones; right and bottom are exclusive, so 2 to 10
    // is 8 pixels.
    for (const core::TPanel::TFill& fill : fills)
        p.fillRect(QRect(fill.rect.left, fill.rect.top, fill.rect.right - fill.rect.left, fill.rect.bottom - fill.rect.top),
                   ColorToQColor(fill.color));
    // Relies on the list never being empty and on the face coming last.
    const core::TRect face = fills.back().rect;
    const QRect r(face.left, face.top, face.right - face.left, face.bottom - face.top);
    const QString caption = Caption();
    if (caption.isEmpty())
        return;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    const core::TAlignment alignment = panel_.Alignment();
    flags |= alignment == core::taCenter ? Qt::AlignHCenter
             : alignment == core::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    p.setFont(font());
    p.setPen(TextColor());
    p.drawText(r, flags, caption);
}

} // namespace vcl::qt
