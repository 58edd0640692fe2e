/*
 * Qt's push button supplies the pressed state, focus and clicked signal, while the painting is
 * done here by hand in the core control's colours. Clicks go straight to the core button, but an
 * accelerator goes through the form first. The caption is copied into Qt's own text, which
 * paintEvent draws, so it has to be set again whenever the core's changes.
 */
#include "vcl/qt/Buttons.h"

#include <QShortcutEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "vcl/qt/Keys.h"

namespace vcl::qt {

TQtBitBtn::TQtBitBtn(core::TBitBtn& button)
    : QPushButton(WidgetOf(button.Parent())), TQtControl(this, button), button_(button) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    // The "&" letter also becomes the button's Alt shortcut.
    setText(QString::fromStdString(button.Caption()));
    connect(this, &QAbstractButton::clicked, this, [this] { button_.Click(); });
    Init();
}

void TQtBitBtn::TextChanged() { setText(QString::fromStdString(button_.Caption())); }

bool TQtBitBtn::event(QEvent* e) {
    // Alt and the "&" letter come as Qt's shortcut: the form's accelerator,
    // which clicks at once (Qt's own would animate for 100 ms first).
    if (e->type() == QEvent::Shortcut) {
        const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
        // key() drops the modifier, so Alt+O reaches the form as plain Qt::Key_O.
        if (!key.isEmpty())
            ShortcutToForm(this, key[0].key());
        // Ends here even for an empty key, so QPushButton never starts its animated click.
        return true;
    }
    return QPushButton::event(e);
}

void TQtBitBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const bool focused = hasFocus();
    const bool down = isDown();
    p.fillRect(r, BrushColor());
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1: 75
    // wide is drawn as 74 and covers 75.
    auto frame = [&p](const QRect& f, const QColor& c) {
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(f.adjusted(0, 0, -1, -1));
    };
    if (focused) {
        frame(r, ColorToQColor(core::clWindowFrame));
        r.adjust(1, 1, -1, -1);
    }
    if (down) {
        frame(r, ColorToQColor(core::clBtnShadow));
    } else {
        // Top and left stop a pixel short, leaving the top-right and bottom-left corners to the
        // darker colour.
        auto edge = [&p](const QRect& e, const QColor& tl, const QColor& br) {
            p.fillRect(QRect(e.left(), e.top(), e.width() - 1, 1), tl);
            p.fillRect(QRect(e.left(), e.top(), 1, e.height() - 1), tl);
            p.fillRect(QRect(e.left(), e.bottom(), e.width(), 1), br);
            p.fillRect(QRect(e.right(), e.top(), 1, e.height()), br);
        };
        edge(r, ColorToQColor(core::cl3DLight), ColorToQColor(core::cl3DDkShadow));
        edge(r.adjusted(1, 1, -1, -1), ColorToQColor(core::clBtnHighlight), ColorToQColor(core::clBtnShadow));
    }
    // Starts from the full rectangle, not the shrunken r, so gaining focus doesn't move the
    // caption.
    QRect textRect = rect();
    if (down)
        textRect.translate(1, 1);
    p.setFont(font());
    p.setPen(TextColor());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    if (focused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(4, 4, -4, -4);
        if (down)
            option.rect.translate(1, 1);
        option.backgroundColor = BrushColor();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

} // namespace vcl::qt
