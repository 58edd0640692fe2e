/*
 * Paints a panel from the outside in: outer bevel, border, inner bevel, then the face and the
 * caption on top. The setters store a value and ask for a repaint, and paintEvent works from those
 * stored values. It hands one rectangle from step to step, and Inset adds up the same widths
 * without drawing.
 */
#include "vcl/ExtCtrls.h"

#include <QPainter>

namespace vcl {

namespace {

// Frames r inward, `width` rings: top and left in `topLeft`, bottom and right
// in `bottomRight`, which also takes the two corners where they meet.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Each ring moves the caller's r in by one pixel a side. A 3 by 3 rectangle with width 5 gets
    // two rings, 3 by 3 and 1 by 1, and then the loop stops.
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

TPanel::TPanel(QWidget* parent) : QWidget(parent), TControl(this) {
    setFocusPolicy(Qt::NoFocus);
    SetParentColor(false);
}

void TPanel::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void TPanel::SetAlignment(TAlignment alignment) { alignment_ = alignment; update(); }
void TPanel::SetBevelOuter(TBevelCut cut) { bevelOuter_ = cut; update(); }
void TPanel::SetBevelInner(TBevelCut cut) { bevelInner_ = cut; update(); }
void TPanel::SetBevelWidth(int width) { bevelWidth_ = width; update(); }
void TPanel::SetBorderWidth(int width) { borderWidth_ = width; update(); }

int TPanel::Inset() const {
    return (bevelOuter_ != bvNone ? bevelWidth_ : 0) + borderWidth_ + (bevelInner_ != bvNone ? bevelWidth_ : 0);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const QColor light = ColorToQColor(clBtnHighlight);
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor face = BrushColor();
    // Lowered is raised with the two colours swapped. A cut that is neither is drawn in the face
    // colour, so it still takes up its width.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        if (cut == bvLowered)
            Frame3D(p, r, shadow, light, bevelWidth_);
        else if (cut == bvRaised)
            Frame3D(p, r, light, shadow, bevelWidth_);
        else
            Frame3D(p, r, face, face, bevelWidth_);
    };
    // With bevelWidth_ 2, borderWidth_ 3 and no inner bevel, a 100 by 40 panel leaves 90 by 30 for
    // the face.
    bevel(bevelOuter_);
    Frame3D(p, r, face, face, borderWidth_);
    bevel(bevelInner_);
    p.fillRect(r, face);
    if (caption_.isEmpty())
        return;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    flags |= alignment_ == taCenter ? Qt::AlignHCenter
             : alignment_ == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    p.setFont(font());
    p.setPen(ColorToQColor(EffectiveFont()->Color()));
    p.drawText(r, flags, caption_);
}

} // namespace vcl
