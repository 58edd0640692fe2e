/*
 * Routes the ways to press the button into one path: a mouse click, Enter, the accelerator and
 * Click() all reach Qt's click machinery, whose clicked signal runs DoClick, and that calls the
 * handler stored by SetEvent. An error from the handler is caught there and handed to the
 * application. Arrow keys go to the parent form to move the focus, and Escape is passed on.
 * Painting uses no Qt button style; only the dotted focus rectangle comes from it.
 */
#include "vcl/Buttons.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "vcl/Application.h"
#include "vcl/Forms.h"

namespace vcl {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent), TControl(this) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    SetTabStop(true);
    SetColor(clBtnFace);
    connect(this, &QAbstractButton::clicked, this, [this] { DoClick(); });
}

void TBitBtn::SetCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
}

QChar TBitBtn::Accelerator() const {
    // The letter of the Alt shortcut Qt gives the button for the same caption.
    const QKeySequence mnemonic = QKeySequence::mnemonic(text());
    // Qt's codes for Latin letters are their upper-case character codes: "&Calcul" gives Alt+C,
    // whose key without the modifier is 0x43, "C".
    return mnemonic.isEmpty() ? QChar() : QChar(static_cast<char16_t>(mnemonic[0].key()));
}

// Qt's click() does nothing on a disabled button, so the handler cannot run then.
void TBitBtn::Click() { click(); }

bool TBitBtn::SetEvent(std::string_view eventName, TNotifyEvent handler) {
    if (eventName != "OnClick")
        return false;
    onClick_ = std::move(handler);
    return true;
}

void TBitBtn::DoClick() {
    if (!onClick_)
        return;
    // Caught here, in our own frame, rather than unwinding through Qt's.
    try {
        onClick_(this);
    } catch (...) {
        // Must stay inside the catch block: HandleException finds the error through
        // std::current_exception().
        if (Application)
            Application->HandleException(this);
    }
}

bool TBitBtn::event(QEvent* e) {
    // The accelerator clicks at once; Qt's own would animate for 100 ms first.
    if (e->type() == QEvent::Shortcut) {
        if (isEnabled() && isVisible())
            Click();
        // Taken even when the button is disabled or hidden, so Qt's own shortcut handling never
        // runs.
        return true;
    }
    return QPushButton::event(e);
}

void TBitBtn::keyPressEvent(QKeyEvent* e) {
    // The keypad's Enter arrives with KeypadModifier set; without the mask it would fail the test
    // for no modifiers below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier) {
            Click();
            return;
        }
        e->ignore();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Right and Down go forward, Left and Up backward. With Alt held, or outside a form, the
        // key is left to the parent widget.
        if (!(mods & Qt::AltModifier))
            if (TForm* form = ParentForm()) {
                form->SelectNextInParent(this, e->key() == Qt::Key_Right || e->key() == Qt::Key_Down);
                return;
            }
        e->ignore();
        return;
    case Qt::Key_Escape:
        e->ignore();
        return;
    default:
        // Space is handled here by Qt: down on press, click on release.
        QPushButton::keyPressEvent(e);
    }
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const bool focused = hasFocus();
    const bool down = isDown();
    p.fillRect(r, BrushColor());
    auto frame = [&p](const QRect& f, const QColor& c) {
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than its rectangle each way, so 75 x 25 is
        // drawn as 74 x 24.
        p.drawRect(f.adjusted(0, 0, -1, -1));
    };
    if (focused) {
        frame(r, ColorToQColor(clWindowFrame));
        // The bevel moves inside the focus frame instead of being drawn over it.
        r.adjust(1, 1, -1, -1);
    }
    if (down) {
        frame(r, ColorToQColor(clBtnShadow));
    } else {
        // The top and left lines stop one pixel short, leaving the top-right and bottom-left
        // corners to the darker colour.
        auto edge = [&p](const QRect& e, const QColor& tl, const QColor& br) {
            p.fillRect(QRect(e.left(), e.top(), e.width() - 1, 1), tl);
            p.fillRect(QRect(e.left(), e.top(), 1, e.height() - 1), tl);
            p.fillRect(QRect(e.left(), e.bottom(), e.width(), 1), br);
            p.fillRect(QRect(e.right(), e.top(), 1, e.height()), br);
        };
        edge(r, ColorToQColor(cl3DLight), ColorToQColor(cl3DDkShadow));
        edge(r.adjusted(1, 1, -1, -1), ColorToQColor(clBtnHighlight), ColorToQColor(clBtnShadow));
    }
    // Starts from the full rectangle, not the shrunken r, so the caption does not move when focus
    // comes or goes.
    QRect textRect = rect();
    if (down)
        textRect.translate(1, 1);
    p.setFont(font());
    p.setPen(ColorToQColor(EffectiveFont()->Color()));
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

} // namespace vcl
