#include "vcl/qt/ExtCtrls.h"

#include <QPainter>

namespace vcl::qt {

namespace {

// Frames r inward, `width` rings: top and left in `topLeft`, bottom and right
// in `bottomRight`, which also takes the two corners where they meet.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
        p.fillRect(QRect(l, t, 1, b - t + 1), topLeft);
        p.fillRect(QRect(l, t, rt - l, 1), topLeft);
        p.fillRect(QRect(rt, t, 1, b - t + 1), bottomRight);
        p.fillRect(QRect(l, b, rt - l + 1, 1), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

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
    QRect r = rect();
    const QColor light = ColorToQColor(core::clBtnHighlight);
    const QColor shadow = ColorToQColor(core::clBtnShadow);
    const int bevelWidth = panel_.BevelWidth();
    const QColor face = BrushColor();
    auto bevel = [&](core::TBevelCut cut) {
        if (cut == core::bvNone)
            return;
        if (cut == core::bvLowered)
            Frame3D(p, r, shadow, light, bevelWidth);
        else if (cut == core::bvRaised)
            Frame3D(p, r, light, shadow, bevelWidth);
        else
            Frame3D(p, r, face, face, bevelWidth);
    };
    bevel(panel_.BevelOuter());
    Frame3D(p, r, face, face, panel_.BorderWidth());
    bevel(panel_.BevelInner());
    p.fillRect(r, face);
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
